#include "codepage.h"

#include <gtest/gtest.h>

// Every byte maps to a character and back to itself.
TEST(Codepage, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(codepage::fromUnicode(codepage::toUnicode(static_cast<unsigned char>(b))), b) << b;
  }
}

// The typographic range differs from Latin-1; characters outside are refused.
TEST(Codepage, HighRangeAndForeignCharacters) {
  struct Row {
    unsigned char byte;
    char32_t ch;
  };
  for (Row r : {Row{0x80, U'€'}, Row{0x85, U'…'}, Row{0x93, U'“'}, Row{0x9F, U'Ÿ'}, Row{0xE9, U'é'},
                Row{0x41, U'A'}}) {
    EXPECT_EQ(codepage::toUnicode(r.byte), r.ch);
    EXPECT_EQ(codepage::fromUnicode(r.ch), r.byte);
  }
  EXPECT_EQ(codepage::fromUnicode(U'Ж'), -1);
  EXPECT_EQ(codepage::fromUnicode(0x1F600), -1);
  EXPECT_EQ(codepage::toUtf8("caf\xE9 \x80"), "café €");
}
