/*
 * Builds a keyboard as a list of keys with positions and fingers, fills in a layout's symbols and
 * works out which keys type a character. board() creates the keys under names such as AD01, and
 * place() matches the parsed or supplied symbols to them by those names. strokesFor() then tries a
 * single key, next a dead key with a letter, and last an accent on its own. The key pointers
 * handed out point into the layout's own list, so they must not outlive it. Two further functions
 * derive a layout id such as us(dvorak) from settings strings.
 */
#include "keyboardlayouts.h"

#include <algorithm>
#include <cstdlib>

#include "codepage.h"
#include "keyboardlayouttables.h"

namespace keyloft {

namespace {

constexpr Hand L = Hand::Left, R = Hand::Right;

struct DeadName {
  Dead dead;
  const char* name;
  char32_t mark;  // what the key shows
};

constexpr DeadName deadNames[] = {
    {Dead::Grave, "dead_grave", U'`'},
    {Dead::Acute, "dead_acute", U'\u00B4'},
    {Dead::Circumflex, "dead_circumflex", U'^'},
    {Dead::Tilde, "dead_tilde", U'~'},
    {Dead::Diaeresis, "dead_diaeresis", U'\u00A8'},
    {Dead::Ring, "dead_abovering", U'\u02DA'},
    {Dead::Cedilla, "dead_cedilla", U'\u00B8'},
    {Dead::Caron, "dead_caron", U'\u02C7'},
    {Dead::Ogonek, "dead_ogonek", U'\u02DB'},
    {Dead::DoubleAcute, "dead_doubleacute", U'\u02DD'},
    {Dead::AboveDot, "dead_abovedot", U'\u02D9'},
    {Dead::Breve, "dead_breve", U'\u02D8'},
    {Dead::Macron, "dead_macron", U'\u00AF'},
};

// The characters a dead key makes with a letter, as the desktop's compose
// tables make them: composed[i] from base[i].
struct Compositions {
  // The two strings must stay equally long and in step, because strokesFor() uses the position
  // found in composed as an index into base without checking it.
  Dead dead;
  std::u32string_view composed, base;
};

// For ê the Circumflex row is found at position 1, and base[1] is e, so the strokes are the dead
// circumflex and then e.
constexpr Compositions compositions[] = {
    {Dead::Grave, U"àèìòùÀÈÌÒÙ", U"aeiouAEIOU"},
    {Dead::Acute, U"áéíóúýÁÉÍÓÚÝćńśźĆŃŚŹ", U"aeiouyAEIOUYcnszCNSZ"},
    {Dead::Circumflex, U"âêîôûÂÊÎÔÛ", U"aeiouAEIOU"},
    {Dead::Tilde, U"ãñõÃÑÕ", U"anoANO"},
    {Dead::Diaeresis, U"äëïöüÿÄËÏÖÜŸ", U"aeiouyAEIOUY"},
    {Dead::Ring, U"åÅ", U"aA"},
    {Dead::Cedilla, U"çÇ", U"cC"},
    {Dead::Caron, U"šžčřěŠŽČŘĚ", U"szcreSZCRE"},
    {Dead::Ogonek, U"ąęĄĘ", U"aeAE"},
    {Dead::AboveDot, U"żŻ", U"zZ"},
    {Dead::DoubleAcute, U"őűŐŰ", U"ouOU"},
};

// An accent on its own: its dead key then Space, or its dead key twice.
struct Spacing {
  char32_t ch;
  Dead dead;
  bool twice;
};

// One dead key can serve two characters: Acute then Space gives the apostrophe, Acute twice gives
// U+00B4. Diaeresis does the same for the double quote and U+00A8.
constexpr Spacing spacings[] = {
    {U'`', Dead::Grave, false},         {U'\'', Dead::Acute, false},
    {U'^', Dead::Circumflex, false},    {U'~', Dead::Tilde, false},
    {U'"', Dead::Diaeresis, false},     {U'\u00B0', Dead::Ring, false},
    {U'\u00B8', Dead::Cedilla, false},  {U'\u02C7', Dead::Caron, false},
    {U'\u02DB', Dead::Ogonek, false},   {U'\u02DD', Dead::DoubleAcute, false},
    {U'\u02D9', Dead::AboveDot, false}, {U'\u02D8', Dead::Breve, false},
    {U'\u00AF', Dead::Macron, false},   {U'\u00B4', Dead::Acute, true},
    {U'\u00A8', Dead::Diaeresis, true},
};

// Touch typing's fingers by a key's place in its row, 1 the first letter key.
void fingerAt(int index, Hand& hand, Finger& finger) {
  // Along a row, 1 is the left little finger, 2 ring, 3 middle, 4 and 5 index; 6 and 7 are the
  // right index, 8 middle, 9 ring, and from 10 on the little finger. Slot 0 lets the left table be
  // indexed without a shift.
  static constexpr Finger left[] = {Finger::Little, Finger::Little, Finger::Ring,
                                    Finger::Middle, Finger::Index,  Finger::Index};
  static constexpr Finger right[] = {Finger::Index, Finger::Index, Finger::Middle, Finger::Ring};
  if (index <= 5) {
    hand = L;
    finger = left[std::max(0, index)];
  } else if (index <= 9) {
    hand = R;
    finger = right[index - 6];
  } else {
    hand = R;
    finger = Finger::Little;
  }
}

LayoutKey named(std::string name, int row, double left, double width, const char* label = nullptr,
                Hand hand = L, Finger finger = Finger::Little) {
  LayoutKey k;
  k.name = std::move(name);
  k.label = label;
  k.row = row;
  k.left = left;
  k.width = width;
  k.hand = hand;
  k.finger = finger;
  return k;
}

// Pads to two digits, so 1 gives AD01 and 12 gives AD12; place() compares names exactly, so the
// zero matters.
std::string keyName(const char* prefix, int i) {
  std::string n = prefix;
  if (i < 10) n += '0';
  n += std::to_string(i);
  return n;
}

// The board's keys without their symbols, row by row, left to right.
std::vector<LayoutKey> board(bool iso) {
  // Each row adds up to 15 key widths on both kinds of board, so a changed width has to be made up
  // elsewhere in its row.
  std::vector<LayoutKey> keys;
  auto typing = [&](const char* prefix, int row, double first, int count) {
    for (int i = 1; i <= count; ++i) {
      // Keys count from 1, hence the - 1: AD01 sits at 1.5 and AD12 at 12.5, ending at 13.5 where
      // the row's last key begins.
      LayoutKey k = named(keyName(prefix, i), row, first + i - 1, 1);
      fingerAt(i, k.hand, k.finger);
      keys.push_back(std::move(k));
    }
  };
  keys.push_back(named("TLDE", 0, 0, 1));
  typing("AE", 0, 1, 12);
  keys.push_back(named("BKSP", 0, 13, 2, "Backspace", R));
  keys.push_back(named("TAB", 1, 0, 1.5, "Tab"));
  typing("AD", 1, 1.5, 12);
  if (iso) {
    LayoutKey enter = named("RTRN", 1, 13.5, 1.5, "Enter", R);
    // This Enter reaches down into row 2, where its lower part runs from 13.75 to 15, just right
    // of the BKSL key that ends at 13.75.
    enter.lowerLeft = 13.75;
    enter.lowerWidth = 1.25;
    keys.push_back(std::move(enter));
  } else {
    keys.push_back(named("BKSL", 1, 13.5, 1.5, nullptr, R));
  }
  keys.push_back(named("CAPS", 2, 0, 1.75, "Caps Lock"));
  typing("AC", 2, 1.75, 11);
  if (iso)
    keys.push_back(named("BKSL", 2, 12.75, 1, nullptr, R));
  else
    keys.push_back(named("RTRN", 2, 12.75, 2.25, "Enter", R));
  if (iso) {
    // The short Shift and LSGT together fill the 2.25 widths of the single long Shift, so AB01
    // starts at the same place on both boards.
    keys.push_back(named("LFSH", 3, 0, 1.25, "Shift"));
    keys.push_back(named("LSGT", 3, 1.25, 1));
  } else {
    keys.push_back(named("LFSH", 3, 0, 2.25, "Shift"));
  }
  typing("AB", 3, 2.25, 10);
  keys.push_back(named("RTSH", 3, 12.25, 2.75, "Shift", R));
  keys.push_back(named("LCTL", 4, 0, 1.25, "Ctrl"));
  keys.push_back(named("LWIN", 4, 1.25, 1.25, "Super"));
  keys.push_back(named("LALT", 4, 2.5, 1.25, "Alt", L, Finger::Thumb));
  keys.push_back(named("SPCE", 4, 3.75, 6.25, "Space", Hand::Either, Finger::Thumb));
  keys.push_back(named("RALT", 4, 10, 1.25, "Alt", R, Finger::Thumb));
  keys.push_back(named("RWIN", 4, 11.25, 1.25, "Super", R));
  keys.push_back(named("MENU", 4, 12.5, 1.25, "Menu", R));
  keys.push_back(named("RCTL", 4, 13.75, 1.25, "Ctrl", R));
  // Space and Tab type their characters whatever the layout.
  for (LayoutKey& k : keys) {
    if (k.name == "SPCE") k.levels[0].ch = U' ', k.levels[1].ch = U' ';
    if (k.name == "TAB") k.levels[0].ch = U'\t';
  }
  return keys;
}

// Gives 0 for anything that is not exactly one character, which is how parseSymbol() tells a
// character from a symbol name.
char32_t decodeOne(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty()) return 0;
  if (b(0) < 0x80) return b(0);
  const std::size_t n = codepage::utf8SequenceAt(s, 0);
  if (n < 2 || n != s.size()) return 0;
  // The mask strips the length bits from the first byte. For C3 A9, n is 2 and the mask 0x1F,
  // leaving 3; shifting by 6 and adding 0x29 gives 0xE9, é.
  char32_t c = b(0) & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (b(i) & 0x3F);
  return c;
}

KeySymbol parseSymbol(std::string_view token) {
  KeySymbol s;
  if (token == "NoSymbol") return s;
  if (token.starts_with("dead_")) {
    s.name = std::string(token);
    // The name is kept beside the dead value, so a dead key that maps to Dead::Other can still be
    // told apart.
    s.dead = deadKeyNamed(token);
    return s;
  }
  s.ch = decodeOne(token);
  // A token such as a key's function name keeps ch at 0, which direct() refuses to look up, so it
  // is shown but never offered for typing.
  if (s.ch == 0) s.name = std::string(token);
  return s;
}

// Each line holds a key name and then up to four symbols, one per level, separated by spaces.
// Levels not given stay empty and further tokens are ignored.
std::vector<ServerKey> parseTable(std::string_view text) {
  std::vector<ServerKey> keys;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The min keeps remove_prefix within the text when the last line has no newline.
    text.remove_prefix(std::min(end + 1, text.size()));
    ServerKey key;
    // -1 means the name is still to come; 0 to 3 are then the levels.
    int field = -1;
    while (!line.empty()) {
      const std::size_t space = std::min(line.find(' '), line.size());
      const std::string_view token = line.substr(0, space);
      line.remove_prefix(std::min(space + 1, line.size()));
      // Doubled spaces give empty tokens; skipping them before field advances keeps later symbols
      // on their own level.
      if (token.empty()) continue;
      if (field < 0)
        key.name = std::string(token);
      else if (field < 4)
        key.levels[static_cast<std::size_t>(field)] = parseSymbol(token);
      ++field;
    }
    if (!key.name.empty()) keys.push_back(std::move(key));
  }
  return keys;
}

// A null label marks a key whose symbols come from the layout, so giving such a key a label would
// stop place() from filling it and the searches from finding it. Space and Tab are the labelled
// exceptions.
bool typesCharacters(const LayoutKey& k) {
  return !k.label || k.name == "SPCE" || k.name == "TAB";
}

}  // namespace

Dead deadKeyNamed(std::string_view name) {
  for (const DeadName& d : deadNames)
    if (name == d.name) return d.dead;
  // Other is distinct from None, so an unknown dead key still counts as dead and symbolLabel()
  // draws the dotted circle for it.
  return Dead::Other;
}

std::string symbolLabel(const KeySymbol& symbol) {
  std::string out;
  if (symbol.dead != Dead::None) {
    for (const DeadName& d : deadNames)
      if (d.dead == symbol.dead) {
        codepage::appendUtf8(out, d.mark);
        return out;
      }
    // A dead key without a mark of its own: a dotted circle, where its accent would go.
    return "\u25CC";
  }
  if (symbol.ch != 0) {
    codepage::appendUtf8(out, symbol.ch);
    return out;
  }
  return symbol.name;
}

KeyboardLayout::KeyboardLayout(std::string id, std::string description, bool iso)
    : id_(std::move(id)), description_(std::move(description)), iso_(iso), keys_(board(iso)) {}

void KeyboardLayout::place(const std::vector<ServerKey>& keys) {
  for (const ServerKey& s : keys) {
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const LayoutKey& k) { return k.name == s.name; });
    // Names the board lacks, such as LSGT on a US board, are passed over, and Space and Tab keep
    // the characters board() gave them.
    if (it == keys_.end() || !typesCharacters(*it) || it->name == "SPCE" || it->name == "TAB") continue;
    it->levels = s.levels;
  }
  // AltGr is there when some key has a third level.
  if (std::any_of(keys_.begin(), keys_.end(), [](const LayoutKey& k) { return !k.levels[2].empty(); }))
    for (LayoutKey& k : keys_)
      if (k.name == "RALT") k.label = "AltGr";
}

std::optional<KeyboardLayout> KeyboardLayout::builtin(std::string_view id) {
  // The short name is an alias; the layout returned carries the table's own id.
  if (id == "dvorak") id = "us(dvorak)";
  for (const layouttables::Table& t : layouttables::tables) {
    if (id != t.id) continue;
    KeyboardLayout layout(t.id, t.description, t.iso);
    layout.place(parseTable(t.keys));
    return layout;
  }
  return std::nullopt;
}

std::vector<std::string> KeyboardLayout::builtinIds() {
  std::vector<std::string> ids;
  for (const layouttables::Table& t : layouttables::tables) ids.emplace_back(t.id);
  return ids;
}

KeyboardLayout KeyboardLayout::fromServer(std::string id, std::string description,
                                          const std::vector<ServerKey>& keys) {
  // A US board has no key beside the left Shift; most others have.
  const bool iso = !(id == "us" || id.starts_with("us("));
  // Has to come before the constructor call below, which moves id away.
  if (description.empty()) description = id;
  KeyboardLayout layout(std::move(id), std::move(description), iso);
  layout.place(keys);
  return layout;
}

// Null when the board has no key of that name; callers must allow for it.
const LayoutKey* KeyboardLayout::key(std::string_view name) const {
  for (const LayoutKey& k : keys_)
    if (k.name == name) return &k;
  return nullptr;
}

// A key struck by either hand, such as Space, gets the left Shift.
const LayoutKey* KeyboardLayout::shiftFor(const LayoutKey& k) const {
  // The little finger of the other hand holds Shift.
  return key(k.hand == Hand::Left ? "RTSH" : "LFSH");
}

// The label set by place() is the only sign that the right Alt works as AltGr, so the text here
// and there must stay the same.
const LayoutKey* KeyboardLayout::altGr() const {
  const LayoutKey* k = key("RALT");
  return k && k->label && std::string_view(k->label) == "AltGr" ? k : nullptr;
}

std::optional<KeyPress> KeyboardLayout::direct(char32_t ch) const {
  if (ch == 0) return std::nullopt;
  // The lowest level that types it wins: a plain key before Shift, Shift before AltGr.
  for (int level = 0; level < 4; ++level) {
    // Levels 2 and 3 need AltGr, so without it the search ends after the plain and shifted levels.
    if (level >= 2 && !altGr()) break;
    for (const LayoutKey& k : keys_)
      if (typesCharacters(k) && k.levels[static_cast<std::size_t>(level)].ch == ch)
        return KeyPress{&k, level};
  }
  return std::nullopt;
}

std::optional<KeyPress> KeyboardLayout::deadKey(Dead dead) const {
  for (int level = 0; level < 4; ++level) {
    if (level >= 2 && !altGr()) break;
    for (const LayoutKey& k : keys_)
      if (typesCharacters(k) && k.levels[static_cast<std::size_t>(level)].dead == dead)
        return KeyPress{&k, level};
  }
  return std::nullopt;
}

// Gives the presses in typing order, or an empty list when the layout cannot produce the
// character. A layout with its own é key yields one press; one with only a dead acute yields that
// key and then e.
std::vector<KeyPress> KeyboardLayout::strokesFor(char32_t ch) const {
  if (auto press = direct(ch)) return {*press};
  for (const Compositions& c : compositions) {
    const std::size_t i = c.composed.find(ch);
    if (i == std::u32string_view::npos) continue;
    const auto dead = deadKey(c.dead);
    const auto letter = direct(c.base[i]);
    // Both halves must be on this layout; a dead key without its letter is no use, and the search
    // goes on.
    if (dead && letter) return {*dead, *letter};
  }
  for (const Spacing& s : spacings) {
    if (s.ch != ch) continue;
    const auto dead = deadKey(s.dead);
    if (!dead) continue;
    if (s.twice) return {*dead, *dead};
    if (auto space = direct(U' ')) return {*dead, *space};
  }
  return {};
}

// Takes the last stroke, so é typed through a dead key leads to the E key rather than the accent,
// and an accent on its own may lead to Space.
const LayoutKey* KeyboardLayout::keyFor(char32_t ch) const {
  const std::vector<KeyPress> strokes = strokesFor(ch);
  return strokes.empty() ? nullptr : strokes.back().key;
}

// The two lists run in parallel, with group counting from 0. For "us,de" and ",nodeadkeys", group
// 0 gives us and group 1 gives de(nodeadkeys).
std::string layoutIdFromRules(std::string_view layouts, std::string_view variants, int group) {
  auto nth = [](std::string_view list, int n) {
    for (int i = 0; i < n; ++i) {
      const std::size_t comma = list.find(',');
      // A list too short for the group counts as empty there: a missing variant means the plain
      // layout, a missing layout an empty id.
      if (comma == std::string_view::npos) return std::string_view();
      list.remove_prefix(comma + 1);
    }
    return list.substr(0, list.find(','));
  };
  const std::string_view layout = nth(layouts, group);
  if (layout.empty()) return {};
  const std::string_view variant = nth(variants, group);
  std::string id(layout);
  if (!variant.empty() && variant != "basic") id += "(" + std::string(variant) + ")";
  return id;
}

// Parts are joined by + and may end in a group number counted from 1. For
// "pc+us+de:2+inet(evdev)", group 0 gives us and group 1 gives de; pc and inet are passed over as
// extras.
std::string layoutIdFromSymbols(std::string_view symbols, int group) {
  // Parts that add keys to a layout rather than being one.
  static constexpr std::string_view extras[] = {"pc",     "inet",      "group",     "compose", "level3",
                                                "level5", "ctrl",      "capslock",  "altwin",  "terminate",
                                                "keypad", "srvr_ctrl", "eurosign",  "lv3",     "nbsp",
                                                "kpdl",   "shift",     "rupeesign", "japan",   "caps"};
  std::string found;
  while (!symbols.empty()) {
    const std::size_t plus = std::min(symbols.find('+'), symbols.size());
    std::string_view part = symbols.substr(0, plus);
    symbols.remove_prefix(std::min(plus + 1, symbols.size()));
    // A part without a number belongs to the first group.
    int index = 1;
    if (const std::size_t colon = part.find(':'); colon != std::string_view::npos) {
      // atoi needs a terminated string, which a view does not promise, hence the copy. Text that
      // is no number gives 0 and so matches no group from 0 up.
      index = std::atoi(std::string(part.substr(colon + 1)).c_str());
      part = part.substr(0, colon);
    }
    // Only the name before the bracket is checked against the extras, while found keeps the whole
    // part, variant included.
    const std::string_view file = part.substr(0, part.find('('));
    if (file.empty() || std::find(std::begin(extras), std::end(extras), file) != std::end(extras)) continue;
    if (index - 1 == group) {
      found = std::string(part);
      break;
    }
  }
  // Dropping the seven characters of "(basic)" gives the same id that layoutIdFromRules() makes
  // for the basic variant.
  if (found.ends_with("(basic)")) found.resize(found.size() - 7);
  return found;
}

}  // namespace keyloft
