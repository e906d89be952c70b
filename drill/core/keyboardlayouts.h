#pragma once
// Keyboards of many layouts, as data: where each key sits (a US or an
// international board), which finger strikes it, what it types at each of
// its four levels (plain, Shift, AltGr, Shift+AltGr) and which keys are dead
// keys. Keys are named as XKB names them ("AE01", "AD01", "BKSL", "LSGT"), so
// a layout read from the X server and one of the tables here describe their
// keys alike. strokesFor answers what the student presses for a character:
// the key and its level, with a dead key first where the character is
// composed. The windows draw these; nothing here knows of a screen.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keyboardlayout.h"

namespace keyloft {

enum class Dead {
  None,
  Grave,
  Acute,
  Circumflex,
  Tilde,
  Diaeresis,
  Ring,
  Cedilla,
  Caron,
  Ogonek,
  DoubleAcute,
  AboveDot,
  Breve,
  Macron,
  Other,  // a dead key without a composition here (hook, horn, below dot …)
};

// What one level of a key types: a character, a dead key, or nothing. A
// symbol that is neither (a function the X server names) keeps its name.
struct KeySymbol {
  char32_t ch = 0;
  Dead dead = Dead::None;
  std::string name;  // XKB's name, for a dead key or a symbol without a character
  bool empty() const { return ch == 0 && dead == Dead::None && name.empty(); }
  bool operator==(const KeySymbol&) const = default;
};

// A dead key by its XKB name ("dead_acute"); Other for one not listed.
Dead deadKeyNamed(std::string_view name);

// The text printed on a key for a symbol: the character, a dead key's
// accent (a dotted circle for one without), else the name XKB gives it; UTF-8.
std::string symbolLabel(const KeySymbol& symbol);

struct LayoutKey {
  std::string name;             // XKB's key name; "SPCE", "LFSH", "RALT" … for the others
  const char* label = nullptr;  // a key that types no character: "Shift", "Enter" …
  int row = 0;                  // 0 the number row, 1 top, 2 home, 3 bottom, 4 the space bar's
  double left = 0, width = 1;   // in key widths from the row's left edge
  Hand hand = Hand::Left;
  Finger finger = Finger::Little;
  std::array<KeySymbol, 4> levels{};  // plain, Shift, AltGr, Shift+AltGr
  // An ISO board's Enter reaches down into the home row: its lower part.
  double lowerLeft = 0, lowerWidth = 0;
};

// One key pressed at one level: level 1 and 3 need Shift, 2 and 3 AltGr.
struct KeyPress {
  const LayoutKey* key = nullptr;
  int level = 0;
  bool shift() const { return (level & 1) != 0; }
  bool altGr() const { return level >= 2; }
};

// A key as the X server describes it: its name and its four levels.
struct ServerKey {
  std::string name;
  std::array<KeySymbol, 4> levels{};
};

class KeyboardLayout {
 public:
  // A layout of the tables here by its XKB name, "de" or "us(intl)" (also
  // "us(dvorak)", called "dvorak" too); nothing for another.
  static std::optional<KeyboardLayout> builtin(std::string_view id);
  // The names of the tables.
  static std::vector<std::string> builtinIds();
  // A layout from the symbols of its keys, for one the tables lack: an
  // international board, each named key placed where its name says.
  static KeyboardLayout fromServer(std::string id, std::string description,
                                   const std::vector<ServerKey>& keys);

  const std::string& id() const { return id_; }
  // What the board is called: "German", or the id.
  const std::string& description() const { return description_; }
  bool iso() const { return iso_; }
  std::span<const LayoutKey> keys() const { return keys_; }
  const LayoutKey* key(std::string_view name) const;
  // The Shift key the other hand presses for a key, and AltGr; nothing
  // for a layout without an AltGr.
  const LayoutKey* shiftFor(const LayoutKey& key) const;
  const LayoutKey* altGr() const;

  // The presses that type `ch`, in order: one, or a dead key and then the
  // key of the letter (or Space, for an accent on its own). Empty when the
  // layout cannot type it.
  std::vector<KeyPress> strokesFor(char32_t ch) const;
  // The key that types `ch` at some level, or nothing; composed
  // characters count as the key of their letter.
  const LayoutKey* keyFor(char32_t ch) const;

 private:
  KeyboardLayout(std::string id, std::string description, bool iso);
  void place(const std::vector<ServerKey>& keys);
  std::optional<KeyPress> direct(char32_t ch) const;
  std::optional<KeyPress> deadKey(Dead dead) const;

  std::string id_, description_;
  bool iso_ = true;
  std::vector<LayoutKey> keys_;
};

// The layout the X server has now, from its rules names (_XKB_RULES_NAMES:
// layouts and variants, comma-separated, one per group): "de" or
// "us(intl)" for the given group. Empty when the group names no layout.
std::string layoutIdFromRules(std::string_view layouts, std::string_view variants, int group);

// The same from the keymap's symbols name, "pc+us+de:2+inet(evdev)", where
// the server gives no rules names.
std::string layoutIdFromSymbols(std::string_view symbols, int group);

}  // namespace keyloft
