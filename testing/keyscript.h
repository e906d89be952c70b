#pragma once
// The one key script of the drill's headless tests: key events handed to the
// form as its view hands them over, written as short tokens.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frmkeyloft.h"

namespace suitetest {

inline int vk(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 186;  // any punctuation key outside the filter
}

inline void tap(keyloft::frmKeyloft& form, int keyCode, int shift, int code) {
  form.keyDown(keyCode, shift);
  form.keyPress(code);
  form.textBox2KeyUp(keyCode, shift);
}

// A tokenised key script, separated by spaces: "a" taps a key (down, press,
// release); "+a" presses without release; "^" releases; "_" taps Space; "|"
// is one stopwatch tick; "<name>" is a special key below.
inline void runKeys(keyloft::frmKeyloft& form, const std::string& script) {
  std::istringstream in(script);
  std::string tok;
  while (in >> tok) {
    if (tok == "^") {
      form.textBox2KeyUp(0, 0);
    } else if (tok == "|") {
      form.timer3Tick();
    } else if (tok == "<esc>") {
      tap(form, 27, 0, 27);
    } else if (tok == "<S-space>") {
      tap(form, 32, 1, 32);
    } else if (tok == "<bs>") {
      tap(form, 8, 0, 8);
    } else if (tok == "<tab>") {
      tap(form, 9, 0, 9);
    } else if (tok == "<enter>") {
      tap(form, 13, 0, 13);
    } else if (tok == "<caps>") {
      form.keyDown(20, 0);  // Caps Lock makes no key press
      form.textBox2KeyUp(20, 0);
    } else if (tok == "<left>") {
      form.keyDown(37, 0);
      form.textBox2KeyUp(37, 0);
    } else if (tok == "<euro>") {
      tap(form, 186, 0, 0x80);
    } else if (tok == "<foreign>") {
      tap(form, 186, 0, -1);
    } else if (tok == "+<foreign>") {
      form.keyDown(186, 0);
      form.keyPress(-1);
    } else if (tok[0] == '+' && tok.size() == 2) {
      form.keyDown(vk(tok[1]), 0);
      form.keyPress(static_cast<unsigned char>(tok[1]));
    } else if (tok == "_") {
      tap(form, 32, 0, ' ');
    } else {
      ASSERT_EQ(tok.size(), 1u) << tok;
      tap(form, vk(tok[0]), 0, static_cast<unsigned char>(tok[0]));
    }
  }
}

// n stopwatch ticks, as script tokens.
inline std::string ticks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += " |";
  return s + " ";
}

}  // namespace suitetest
