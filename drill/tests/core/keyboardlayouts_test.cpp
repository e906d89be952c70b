// The layouts as a table: for a character on a named layout, the keys the
// student presses (a dead key first for a composed one), the level of each,
// and the finger that strikes the key; and the server's names read into the
// id of a layout.
#include <gtest/gtest.h>

#include "keyboardlayouts.h"

namespace keyloft {
namespace {

// One row: a character on a layout and the key presses it must give.
struct Case {
  const char* layout;
  char32_t ch;
  // "AD06" or "AD11 AD03" (dead key, then letter); levels 0 plain, 1 Shift,
  // 2 AltGr, 3 both; empty when the layout cannot type it.
  const char* keys;
  // One level for each press, in the order of keys: "AD11 AD03" with {1, 0} for U'ë' on fr is
  // Shift with the dead key, then the plain letter.
  std::vector<int> levels;
  Hand hand;
  Finger finger;  // of the last key
};

// Joins the key names with single spaces so that a whole sequence compares with the table's text.
// No strokes give "", which is what the row of a character the layout lacks expects.
std::string keysOf(const std::vector<KeyPress>& strokes) {
  std::string s;
  for (const KeyPress& p : strokes) s += (s.empty() ? "" : " ") + p.key->name;
  return s;
}

constexpr auto L = Hand::Left, R = Hand::Right, E = Hand::Either;
constexpr auto little = Finger::Little, ring = Finger::Ring, middle = Finger::Middle, index = Finger::Index,
               thumb = Finger::Thumb;

TEST(KeyboardLayouts, KeysLevelsAndFingersOfCharacters) {
  const Case cases[] = {
      {"us", U'z', "AB01", {0}, L, little},
      {"us", U'Y', "AD06", {1}, R, index},
      {"us", U'"', "AC11", {1}, R, little},
      {"us", U' ', "SPCE", {0}, E, thumb},
      {"us", U'-', "AE11", {0}, R, little},
      {"us", U'é', "", {}, L, little},
      {"gb", U'"', "AE02", {1}, L, ring},
      {"gb", U'£', "AE03", {1}, L, middle},
      {"gb", U'#', "BKSL", {0}, R, little},
      {"de", U'z', "AD06", {0}, R, index},
      {"de", U'y', "AB01", {0}, L, little},
      {"de", U'ß', "AE11", {0}, R, little},
      {"de", U'@', "AD01", {2}, L, little},
      {"de", U'é', "AE12 AD03", {0, 0}, L, middle},
      {"de", U'ê', "TLDE AD03", {0, 0}, L, middle},
      {"de", U'^', "TLDE SPCE", {0, 0}, E, thumb},
      {"de", U'<', "LSGT", {0}, L, little},
      {"fr", U'z', "AD02", {0}, L, ring},
      {"fr", U'y', "AD06", {0}, R, index},
      {"fr", U'é', "AE02", {0}, L, ring},
      {"fr", U'ê', "AD11 AD03", {0, 0}, L, middle},
      {"fr", U'ë', "AD11 AD03", {1, 0}, L, middle},
      {"fr", U'1', "AE01", {1}, L, little},
      {"fr", U'a', "AD01", {0}, L, little},
      {"es", U'ñ', "AC10", {0}, R, little},
      {"es", U'á', "AC11 AC01", {0, 0}, L, little},
      {"it", U'ò', "AC10", {0}, R, little},
      {"ch", U'z', "AD06", {0}, R, index},
      {"ch", U'é', "AC10", {1}, R, little},
      {"se", U'å', "AD11", {0}, R, little},
      {"no", U'ø', "AC10", {0}, R, little},
      {"dk", U'æ', "AC10", {0}, R, little},
      {"pl", U'ą', "AC01", {2}, L, little},
      {"pl", U'Ł', "AC09", {3}, R, ring},
      {"pt", U'ç', "AC10", {0}, R, little},
      {"pt", U'ã', "BKSL AC01", {0, 0}, L, little},
      {"us(intl)", U'é', "AD03", {2}, L, middle},
      {"us(intl)", U'\'', "AC11", {2}, R, little},
      {"us(intl)", U'ê', "AE06 AD03", {1, 0}, L, middle},
      {"dvorak", U'a', "AC01", {0}, L, little},
      {"dvorak", U's', "AC10", {0}, R, little},
      {"us(dvorak)", U'\'', "AD01", {0}, L, little},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " U+" + std::to_string(static_cast<unsigned>(c.ch)));
    const auto layout = KeyboardLayout::builtin(c.layout);
    ASSERT_TRUE(layout);
    const std::vector<KeyPress> strokes = layout->strokesFor(c.ch);
    EXPECT_EQ(keysOf(strokes), c.keys);
    std::vector<int> levels;
    for (const KeyPress& p : strokes) levels.push_back(p.level);
    EXPECT_EQ(levels, c.levels);
    // A row without strokes has no last key to look at; its hand and finger, as in the us row for
    // U'é', are fillers that nothing compares.
    if (strokes.empty()) continue;
    EXPECT_EQ(strokes.back().key->hand, c.hand);
    EXPECT_EQ(strokes.back().key->finger, c.finger);
  }
}

TEST(KeyboardLayouts, EveryTableTypesTheLessonsBasicsOnItsBoard) {
  for (const std::string& id : KeyboardLayout::builtinIds()) {
    SCOPED_TRACE(id);
    const auto layout = KeyboardLayout::builtin(id);
    ASSERT_TRUE(layout);
    // A built-in table must bring a description of its own, not the bare id that the layout "ru"
    // from the server shows in the next test.
    EXPECT_NE(layout->description(), id);
    // Letters, digits and the space bar on every board; Shift is the other hand's.
    for (char32_t ch : std::u32string_view(U"abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 .,")) {
      const auto strokes = layout->strokesFor(ch);
      ASSERT_FALSE(strokes.empty()) << static_cast<unsigned>(ch);
      const KeyPress& last = strokes.back();
      if (last.shift()) {
        const LayoutKey* shift = layout->shiftFor(*last.key);
        ASSERT_TRUE(shift);
        EXPECT_NE(shift->hand, last.key->hand);
      }
    }
    // A US board has no key beside its left Shift, an international one has.
    EXPECT_EQ(layout->key("LSGT") != nullptr, layout->iso());
    // Plain us is the one table here expected to have no AltGr. A new table without one needs this
    // condition widened.
    EXPECT_EQ(layout->altGr() != nullptr, id != "us");
  }
  EXPECT_FALSE(KeyboardLayout::builtin("ru"));
}

TEST(KeyboardLayouts, ALayoutOfTheServerIsPlacedByItsKeysNames) {
  std::vector<ServerKey> keys(3);
  keys[0].name = "AC01";
  keys[0].levels[0].ch = U'ф';
  keys[0].levels[1].ch = U'Ф';
  keys[1].name = "AD11";
  // A dead key is given no character here, only the accent in dead. strokesFor reaches '^' through
  // it by adding Space, and gives SPCE although no such key is in the list, so the board supplies
  // that key itself.
  keys[1].levels[0].dead = Dead::Circumflex;
  keys[1].levels[0].name = "dead_circumflex";
  keys[2].name = "XYZ1";  // no such key on the board: left out
  keys[2].levels[0].ch = U'q';
  const KeyboardLayout layout = KeyboardLayout::fromServer("ru", "", keys);
  EXPECT_EQ(layout.description(), "ru");
  EXPECT_TRUE(layout.iso());
  EXPECT_EQ(keysOf(layout.strokesFor(U'Ф')), "AC01");
  EXPECT_EQ(keysOf(layout.strokesFor(U'^')), "AD11 SPCE");
  EXPECT_TRUE(layout.strokesFor(U'q').empty());
  EXPECT_EQ(layout.altGr(), nullptr);
  EXPECT_EQ(symbolLabel(layout.key("AD11")->levels[0]), "^");
  // An accent outside the known ones is labelled with a dotted circle; a symbol that is neither a
  // character nor a dead key shows the server's name.
  KeySymbol hook{0, Dead::Other, "dead_hook"};
  EXPECT_EQ(symbolLabel(hook), "\u25CC");
  EXPECT_EQ(symbolLabel(KeySymbol{0, Dead::None, "XF86Calculator"}), "XF86Calculator");
}

TEST(KeyboardLayouts, TheServersNamesGiveTheLayoutOfAGroup) {
  EXPECT_EQ(layoutIdFromRules("de", "", 0), "de");
  // Layouts and variants are comma lists read at the same position, counted from 0: group 0 of
  // "us,de" and "intl," is us(intl), group 1 is de with an empty variant. The variant basic adds
  // nothing to the id, and a group past the list gives "".
  EXPECT_EQ(layoutIdFromRules("us,de", "intl,", 0), "us(intl)");
  EXPECT_EQ(layoutIdFromRules("us,de", "intl,", 1), "de");
  EXPECT_EQ(layoutIdFromRules("us,fr", "basic,", 0), "us");
  EXPECT_EQ(layoutIdFromRules("us", "", 1), "");
  EXPECT_EQ(layoutIdFromSymbols("pc+de+inet(evdev)", 0), "de");
  // The suffix :2 counts groups from 1, so de:2 answers to group 1. The parts pc, inet and group
  // are no layouts and are passed over, which leaves "" when nothing else is there.
  EXPECT_EQ(layoutIdFromSymbols("pc+us(intl)+de:2+inet(evdev)+group(alt_shift_toggle)", 0), "us(intl)");
  EXPECT_EQ(layoutIdFromSymbols("pc+us(intl)+de:2+inet(evdev)+group(alt_shift_toggle)", 1), "de");
  EXPECT_EQ(layoutIdFromSymbols("pc+inet(evdev)", 0), "");
}

}  // namespace
}  // namespace keyloft
