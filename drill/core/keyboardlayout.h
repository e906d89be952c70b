#pragma once
// The standard (US) keyboard as a table: where each key sits, which
// characters it types with and without Shift, and which finger strikes it in
// touch typing. The progress window draws it; guide texts are made from it.
#include <optional>
#include <span>
#include <string>

namespace keyloft {

enum class Hand { Left, Right, Either };
enum class Finger { Little, Ring, Middle, Index, Thumb };

struct KeyCap {
  char base = 0, shifted = 0;   // the characters it types; 0 for none (Shift, Enter …)
  const char* label = nullptr;  // what a key without a character of its own is called
  int row = 0;                  // 0 the number row, 1 top, 2 home, 3 bottom, 4 the space bar's
  double left = 0, width = 1;   // in key widths from the row's left edge
  Hand hand = Hand::Left;
  Finger finger = Finger::Little;
};

// Every key, row by row, left to right.
std::span<const KeyCap> standardKeyboard();

struct KeyStroke {
  const KeyCap* key = nullptr;
  bool shift = false;
};

// The key that types a code-page byte, with Shift or without; nothing for a
// byte no key of the standard layout types.
std::optional<KeyStroke> keyFor(unsigned char byte);

// "Left little finger: A key (home row), right little on Shift"; empty when
// no key types the byte.
std::string guideText(unsigned char byte);

}  // namespace keyloft
