#pragma once
// The drill form's test fixture: a lesson folder whose guide names each
// character, a key script that types into the form as the view would, and
// readers for the boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drillrules.h"
#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "lessonfolder.h"
#include "paths.h"

namespace keyloft::drilltest {

using TempDir = suitetest::ScratchFolder;

using suitetest::crlfLines;

// The guide line of every code names its character, so a test can tell
// which guide a board shows.
inline std::string guideFile() {
  std::string s;
  for (int code = 0; code < 256; ++code) {
    const bool printable = code >= 33 && code < 127;
    s += printable ? std::string("key ") + static_cast<char>(code) + "\r\n" : std::string("\r\n");
  }
  return s;
}

inline std::string text(const Board& b, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += b.cell(i).caption;
  return s;
}

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline void writeLessonFolder(const TempDir& dir, const std::vector<std::string>& lesson,
                              const std::vector<std::string>& flash = {"f0", "f1", "f2", "f3", "f4", "f5",
                                                                       "f6"},
                              const std::vector<std::string>& ending = {"e0", "e1"}) {
  suitetest::LessonFiles({.title = "Old title\r\nHome Row Drill\r\n",
                          .guides = guideFile(),
                          .lesson = crlfLines(lesson),
                          .flash = crlfLines(flash),
                          .ending = crlfLines(ending)})
      .writeTo(dir.path());
}

inline int vk(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 186;  // any punctuation key outside the filter
}

inline void tap(frmKeyloft& form, int keyCode, int shift, int code) {
  form.keyDown(keyCode, shift);
  form.keyPress(code);
  form.textBox2KeyUp(keyCode, shift);
}

// A tokenised key script: "a" taps a key (down, press, release); "+a"
// presses without release; "^" releases; "_" taps Space; "<name>" is a
// special key below.
inline void runKeys(frmKeyloft& form, const std::string& script) {
  std::istringstream in(script);
  std::string tok;
  while (in >> tok) {
    if (tok == "^") {
      form.textBox2KeyUp(0, 0);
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

class Drill : public ::testing::Test {
 protected:
  void writeFolder(const std::vector<std::string>& lesson) { writeLessonFolder(dir, lesson); }
  bool start(const std::vector<std::string>& lesson) {
    writeFolder(lesson);
    return startHere();
  }
  bool startHere() {
    form.create();
    return form.load(files::fromPath(dir.path()));
  }
  void keys(const std::string& script) { runKeys(form, script); }

  std::string score() const { return trimmed(text(form.lblMessage1, 70)); }
  std::string message() const { return trimmed(text(form.lblMessage0, 70)); }

  TempDir dir;
  FakePlatform platform;
  frmKeyloft form{platform};
};

}  // namespace keyloft::drilltest
