// The letter case names are compared by: one table of our own, so Linux and
// Windows list a course in the same order and find the same files.
#include "nameorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uppercase.h"

namespace {

using chapterview::simpleUpper;

// Each script's pairs, the odd ones of the mapping, and what has no capital.
TEST(SimpleUpper, MapsOneCharacterToOne) {
  const struct {
    char32_t from, to;
  } rows[] = {
      {U'a', U'A'},
      {U'z', U'Z'},
      {U'A', U'A'},
      {U'_', U'_'},
      {U'1', U'1'},
      {U'é', U'É'},
      {U'ÿ', U'Ÿ'},
      {U'µ', U'\u039C'},
      {U'ß', U'ß'},  // no one-character capital
      {U'ı', U'I'},
      {U'ſ', U'S'},
      {U'İ', U'İ'},
      {U'ǆ', U'Ǆ'},
      {U'ǅ', U'Ǆ'},
      {U'ā', U'Ā'},
      {U'Ā', U'Ā'},
      {U'ž', U'Ž'},
      {U'у', U'У'},
      {U'р', U'Р'},
      {U'ё', U'Ё'},
      {U'ѣ', U'Ѣ'},
      {U'ґ', U'Ґ'},
      {U'ς', U'Σ'},
      {U'ω', U'Ω'},
      {U'ά', U'Ά'},
      {U'ա', U'Ա'},
      {U'ⓐ', U'Ⓐ'},
      {U'ａ', U'Ａ'},
      {U'ᾳ', U'ᾼ'},
      {U'\U00010428', U'\U00010400'},  // Deseret, beyond the 16-bit range
      {U'\U0001E922', U'\U0001E900'},  // Adlam
      {U'中', U'中'},
      {0xD800, 0xD800},
      {0xFFFF, 0xFFFF},
      {0x10FFFF, 0x10FFFF},
      {0x110000, 0x110000},
  };
  for (const auto& r : rows)
    EXPECT_EQ(static_cast<unsigned>(simpleUpper(r.from)), static_cast<unsigned>(r.to))
        << std::hex << static_cast<unsigned>(r.from);
}

// Names outside the ANSI code page order and match as the old file system had them.
TEST(NameOrder, CyrillicAndGreekNamesIgnoringCase) {
  EXPECT_TRUE(chapterview::sameIgnoringCase("03 Урок", "03 УРОК"));
  EXPECT_TRUE(chapterview::sameIgnoringCase("Desc_ёлка.txt", "DESC_ЁЛКА.TXT"));
  EXPECT_TRUE(chapterview::sameIgnoringCase("λόγος", "ΛΌΓΟΣ"));
  EXPECT_FALSE(chapterview::sameIgnoringCase("03 Урок", "03 Урак"));
  EXPECT_FALSE(chapterview::sameIgnoringCase("straße", "STRASSE"));

  std::vector<std::string> names{"03 урок", "Ω", "01 Урок", "02 Урок", "10 b", "abc", "Ёж", "Яма", "ежи"};
  chapterview::sortAsListed(names);
  // Ё (U+0401) comes before Е (U+0415) and the rest of the alphabet by code.
  const std::vector<std::string> expected{"01 Урок", "02 Урок", "03 урок", "10 b", "abc",
                                          "Ω",       "Ёж",      "ежи",     "Яма"};
  EXPECT_EQ(names, expected);
}

}  // namespace
