#include "textform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codepage::TextForm;

struct FormCase {
  const char* name;
  std::string bytes;
  TextForm form;
  bool outside;
};

// Which way a file is read, fed both whole and one byte at a time, since a
// sequence may be split across read chunks.
TEST(FormSniffer, JudgesTheWholeFile) {
  const FormCase cases[] = {
      {"ascii", "plain text\r\n", TextForm::CodePage, false},
      {"empty", "", TextForm::CodePage, false},
      {"utf-8 within the code page",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       TextForm::Utf8, false},
      {"windows-1252 bytes",
       "Gr\xFC\xDF"
       "e \x80",
       TextForm::CodePage, false},
      {"utf-8 then one stray byte", "\xC3\xA9 ok \xE9", TextForm::CodePage, false},
      {"sequence cut at the end", "\xC3\xA9\xE2\x82", TextForm::CodePage, false},
      {"overlong form", "\xC3\xA9\xC0\xAF", TextForm::CodePage, false},
      {"surrogate", "\xC3\xA9\xED\xA0\x80", TextForm::CodePage, false},
      {"character outside the page", "\xC3\xA9\xD0\x96", TextForm::CodePage, true},
      {"mark alone", "\xEF\xBB\xBF", TextForm::Utf8Marked, false},
      {"mark, outside the page", "\xEF\xBB\xBF\xD0\x96", TextForm::Utf8Marked, true},
      {"mark not at the start", "a\xEF\xBB\xBF", TextForm::CodePage, true},
      {"part of a mark", "\xEF\xBB", TextForm::CodePage, false},
  };
  for (const auto& c : cases) {
    codepage::FormSniffer whole, bytewise;
    whole.feed(c.bytes);
    for (char b : c.bytes) bytewise.feed(std::string_view(&b, 1));
    EXPECT_EQ(whole.form(), c.form) << c.name;
    EXPECT_EQ(bytewise.form(), c.form) << c.name;
    EXPECT_EQ(whole.outsideCodePage(), c.outside) << c.name;
  }
  // ASCII runs are passed in words; a high byte right after one still counts.
  codepage::FormSniffer longRun;
  longRun.feed(std::string(21, 'a') + "\xC3\xA9" + std::string(13, 'b'));
  EXPECT_EQ(longRun.form(), TextForm::Utf8);
}

// A text only shown reads as UTF-8 whenever it is valid UTF-8, characters
// beyond the code page included; anything else stays code-page bytes.
TEST(FormSniffer, ShownTextsTakeAnyValidUtf8) {
  const struct {
    const char* bytes;
    TextForm shown;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x80\x94 \xCE\xA9", TextForm::Utf8},
      {"\xC3\xA9\xD0\x96", TextForm::Utf8},
      {"\xEF\xBB\xBF\xD0\x96", TextForm::Utf8Marked},
      {"\xD0\x96 then a stray \xE9", TextForm::CodePage},
      {"plain", TextForm::CodePage},
  };
  for (const auto& c : cases) {
    codepage::FormSniffer s;
    s.feed(c.bytes);
    EXPECT_EQ(s.shownForm(), c.shown) << c.bytes;
  }
}

// UTF-8 becomes code-page bytes; what the page lacks, and broken
// sequences, become '?'.
TEST(Utf8Decoder, GivesCodePageBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C", "caf\xE9 \x80\x93"},
      {"\xD0\x96\xF0\x9F\x98\x80.", "??."},
      {"\xC3(", "?("},
      {"\xFF\x80", "??"},
      {"\xE2\x82", "?"},
  };
  for (const auto& c : cases) {
    codepage::Utf8Decoder d;
    std::string got;
    const auto out = [&](char ch) { got += ch; };
    for (char b : c.in) d.put(static_cast<unsigned char>(b), out);
    d.flush(out);
    EXPECT_EQ(got, c.out) << c.in;
  }
}

// A text cut inside a character loses that character's start, and no more.
TEST(WithoutOpenSequence, DropsOnlyACharacterCutOff) {
  const std::pair<std::string, std::string> cases[] = {
      {"ab\xC3", "ab"},
      {"ab\xE2\x82", "ab"},
      {"ab\xF0\x9F\x98", "ab"},
      {"ab\xC3\xA9", "ab\xC3\xA9"},
      {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
      {"abc", "abc"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(codepage::withoutOpenSequence(in), out) << in;
}

}  // namespace
