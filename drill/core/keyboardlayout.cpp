/*
 * Answers which key and finger type a given byte, from one constant table of key caps. keyFor
 * searches the table and returns a pointer into it along with the Shift state; guideText turns
 * that result into a sentence with the help of the naming functions. The table lives as long as
 * the program and nothing changes it, so those pointers stay valid and no call order matters.
 */
#include "keyboardlayout.h"

#include <array>
#include <cctype>

namespace keyloft {

namespace {

constexpr Hand L = Hand::Left, R = Hand::Right;
constexpr Finger little = Finger::Little, ring = Finger::Ring, middle = Finger::Middle, index = Finger::Index;

// A key one unit wide that types two characters; having no label, it is named by its base
// character.
constexpr KeyCap key(char base, char shifted, int row, double left, Hand h, Finger f) {
  return KeyCap{base, shifted, nullptr, row, left, 1, h, f};
}
// The shifted character is 0, so Shift never turns such a key into another stroke. A base of 0
// means that it types nothing.
constexpr KeyCap wide(const char* label, char base, int row, double left, double width, Hand h, Finger f) {
  return KeyCap{base, 0, label, row, left, width, h, f};
}

// Positions are written out by hand, so a changed width means moving each key to its right. The
// first four rows all end at 15 units, as in 13 + 2 for Backspace and 12.75 + 2.25 for Enter.
constexpr std::array keys{
    // number row
    key('`', '~', 0, 0, L, little),
    key('1', '!', 0, 1, L, little),
    key('2', '@', 0, 2, L, ring),
    key('3', '#', 0, 3, L, middle),
    key('4', '$', 0, 4, L, index),
    key('5', '%', 0, 5, L, index),
    key('6', '^', 0, 6, R, index),
    key('7', '&', 0, 7, R, index),
    key('8', '*', 0, 8, R, middle),
    key('9', '(', 0, 9, R, ring),
    key('0', ')', 0, 10, R, little),
    key('-', '_', 0, 11, R, little),
    key('=', '+', 0, 12, R, little),
    wide("Backspace", 0, 0, 13, 2, R, little),
    // top row
    wide("Tab", '\t', 1, 0, 1.5, L, little),
    key('q', 'Q', 1, 1.5, L, little),
    key('w', 'W', 1, 2.5, L, ring),
    key('e', 'E', 1, 3.5, L, middle),
    key('r', 'R', 1, 4.5, L, index),
    key('t', 'T', 1, 5.5, L, index),
    key('y', 'Y', 1, 6.5, R, index),
    key('u', 'U', 1, 7.5, R, index),
    key('i', 'I', 1, 8.5, R, middle),
    key('o', 'O', 1, 9.5, R, ring),
    key('p', 'P', 1, 10.5, R, little),
    key('[', '{', 1, 11.5, R, little),
    key(']', '}', 1, 12.5, R, little),
    KeyCap{'\\', '|', nullptr, 1, 13.5, 1.5, R, little},
    // home row
    wide("Caps Lock", 0, 2, 0, 1.75, L, little),
    key('a', 'A', 2, 1.75, L, little),
    key('s', 'S', 2, 2.75, L, ring),
    key('d', 'D', 2, 3.75, L, middle),
    key('f', 'F', 2, 4.75, L, index),
    key('g', 'G', 2, 5.75, L, index),
    key('h', 'H', 2, 6.75, R, index),
    key('j', 'J', 2, 7.75, R, index),
    key('k', 'K', 2, 8.75, R, middle),
    key('l', 'L', 2, 9.75, R, ring),
    key(';', ':', 2, 10.75, R, little),
    key('\'', '"', 2, 11.75, R, little),
    wide("Enter", 0, 2, 12.75, 2.25, R, little),
    // bottom row
    wide("Shift", 0, 3, 0, 2.25, L, little),
    key('z', 'Z', 3, 2.25, L, little),
    key('x', 'X', 3, 3.25, L, ring),
    key('c', 'C', 3, 4.25, L, middle),
    key('v', 'V', 3, 5.25, L, index),
    key('b', 'B', 3, 6.25, L, index),
    key('n', 'N', 3, 7.25, R, index),
    key('m', 'M', 3, 8.25, R, index),
    key(',', '<', 3, 9.25, R, middle),
    key('.', '>', 3, 10.25, R, ring),
    key('/', '?', 3, 11.25, R, little),
    wide("Shift", 0, 3, 12.25, 2.75, R, little),
    // the space bar
    KeyCap{' ', 0, "Space", 4, 3.75, 6.25, Hand::Either, Finger::Thumb},
};

// The row indexes the names unchecked, so it must be 0 to 4; a new row in the table needs a name
// here.
const char* rowName(int row) {
  static constexpr const char* names[] = {"number", "top", "home", "bottom", "space"};
  return names[row];
}

const char* fingerName(Finger f) {
  switch (f) {
    case Finger::Little:
      return "little";
    case Finger::Ring:
      return "ring";
    case Finger::Middle:
      return "middle";
    case Finger::Index:
      return "index";
    case Finger::Thumb:
      break;
  }
  return "thumb";
}

// How a guide names a key: letters by their capital, the rest by what is printed on them.
std::string keyName(const KeyCap& k) {
  switch (k.base) {
    case '`':
      return "grave ` key";
    case '\'':
      return "quote ' key";
    case '\t':
      return "Tab key";
    default:
      break;
  }
  // The cast keeps a negative char out of isalpha and toupper, whose behaviour is undefined for
  // it.
  if (std::isalpha(static_cast<unsigned char>(k.base)))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(k.base)))) + " key";
  return std::string(1, k.base) + " key";
}

}  // namespace

std::span<const KeyCap> standardKeyboard() {
  return keys;
}

std::optional<KeyStroke> keyFor(unsigned char byte) {
  // Keys that type nothing hold 0 in the table, so without this test byte 0 would match Backspace.
  if (byte == 0) return std::nullopt;
  for (const KeyCap& k : keys) {
    // Both sides are compared as unsigned, since char may be signed. 'a' matches the base of its
    // key and 'A' the shifted character of the same key, which sets the Shift flag.
    if (static_cast<unsigned char>(k.base) == byte) return KeyStroke{&k, false};
    if (static_cast<unsigned char>(k.shifted) == byte) return KeyStroke{&k, true};
  }
  return std::nullopt;
}

// Byte 'T' gives "Left index finger: T key (top row), right little on Shift".
std::string guideText(unsigned char byte) {
  const auto stroke = keyFor(byte);
  if (!stroke) return {};
  const KeyCap& k = *stroke->key;
  // The space bar belongs to either hand, so it is answered before the choice below, which would
  // call it "Right".
  if (k.finger == Finger::Thumb) return "Either thumb: the Space bar";
  std::string text = k.hand == Hand::Left ? "Left " : "Right ";
  text += fingerName(k.finger);
  text += " finger: " + keyName(k) + " (" + rowName(k.row) + " row)";
  // Shift is held by the little finger of the other hand.
  if (stroke->shift) text += k.hand == Hand::Left ? ", right little on Shift" : ", left little on Shift";
  return text;
}

}  // namespace keyloft
