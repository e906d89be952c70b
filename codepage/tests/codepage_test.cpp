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

// Each sequence length at both of its ends, the four-byte form included, and
// each read back as one sequence of that length.
TEST(Codepage, AppendsUtf8OfEveryLength) {
  struct Row {
    char32_t ch;
    const char* utf8;
  };
  for (Row r : {Row{0x41, "A"}, Row{0x7F, "\x7F"}, Row{0x80, "\xC2\x80"}, Row{0x7FF, "\xDF\xBF"},
                Row{0x800, "\xE0\xA0\x80"}, Row{0xFFFD, "\xEF\xBF\xBD"}, Row{0x10000, "\xF0\x90\x80\x80"},
                Row{0x1F600, "\xF0\x9F\x98\x80"}, Row{0x10FFFF, "\xF4\x8F\xBF\xBF"}}) {
    std::string out = "x";
    codepage::appendUtf8(out, r.ch);
    EXPECT_EQ(out, std::string("x") + r.utf8) << std::hex << static_cast<unsigned>(r.ch);
    EXPECT_EQ(codepage::utf8SequenceAt(out, 1), out.size() - 1) << std::hex << static_cast<unsigned>(r.ch);
  }
}
