// Subtitle files as authors and broken copies leave them: what the reader
// makes of each, and which line shows at a position.
#include "subtitles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rowname.h"
#include "scratchfolder.h"
#include "unreadablefile.h"

using chapterview::parseSrt;
using chapterview::SubtitleCue;
using chapterview::Subtitles;

namespace {

// Times are milliseconds from the start of the clip, so 01:02:03,004 is 3600000 + 120000 + 3000 +
// 4 = 3723004. Fractions count as decimals: ".5" is 500 ms, ".25" is 250 ms, and ",0001" comes to
// 0.
struct Expected {
  std::int64_t start, end;
  std::string text;
};

struct SrtCase {
  const char* what;
  // A std::string and not a C string, because the UTF-16 and binary rows hold zero bytes that
  // would end a C string early.
  std::string file;
  std::vector<Expected> cues;
  // Blocks given up as unreadable. Rows that lose nothing leave it out. A valid timing without
  // text yields no cue but is not counted here.
  std::size_t skipped = 0;
};

// A file in UTF-16, as Windows editors save "Unicode" text.
std::string utf16(std::u16string_view text, bool mark, bool bigEndian) {
  std::string out;
  auto put = [&](char16_t c) {
    // U+FEFF splits into FE and FF: big-endian writes FE FF, little-endian FF FE.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  // The mark goes through put like the text, so its bytes always come in the same order as the
  // text's.
  if (mark) put(u'\uFEFF');
  for (char16_t c : text) put(c);
  return out;
}
// The one character outside ASCII shows that the text is really converted: both UTF-16 rows expect
// it as the two UTF-8 bytes C3 A9.
constexpr std::u16string_view kShortFile = u"1\r\n00:00:01,000 --> 00:00:02,000\r\n\u00E9\r\n";

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of SrtCase.
// With it a failing row is reported by its description.
void PrintTo(const SrtCase& c, std::ostream* os) {
  *os << c.what;
}

class SrtReading : public ::testing::TestWithParam<SrtCase> {};

TEST_P(SrtReading, KeepsEveryCueItCanRead) {
  const Subtitles s = parseSrt(GetParam().file);
  std::vector<Expected> got;
  for (const SubtitleCue& c : s.cues()) got.push_back({c.startMs, c.endMs, c.text});
  // Stops the test on a mismatch, since the loop below uses one index for both lists and would run
  // past the end of a shorter table row.
  ASSERT_EQ(got.size(), GetParam().cues.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].start, GetParam().cues[i].start) << "cue " << i;
    EXPECT_EQ(got[i].end, GetParam().cues[i].end) << "cue " << i;
    EXPECT_EQ(got[i].text, GetParam().cues[i].text) << "cue " << i;
  }
  EXPECT_EQ(s.skipped(), GetParam().skipped);
}

// A number is dropped only when a timing follows it: the "2" after "A" goes, the closing "42"
// stays as text. Skipping counts blocks, not lines: two lines of garbage make one, and the cut-off
// fourth cue makes the second. Literals are split after some hex escapes because the escape would
// otherwise swallow the next letter or digit, as in "\x7F" before "ELF". That row also passes its
// length, 20, to keep the zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, SrtReading,
    ::testing::Values(
        SrtCase{"well formed, Windows line ends, two lines in a cue",
                "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nthere\r\n\r\n"
                "2\r\n01:02:03,004 --> 01:02:04,000\r\nBye\r\n",
                {{1000, 2500, "Hello\nthere"}, {3723004, 3724000, "Bye"}}},
        SrtCase{"no numbers, no blank line before a number, LF and CR alone",
                "00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\rB\r",
                {{1000, 2000, "A"}, {3000, 4000, "B"}}},
        SrtCase{"a number that is text stays text",
                "1\n00:00:01,000 --> 00:00:02,000\nThe answer is\n42\n",
                {{1000, 2000, "The answer is\n42"}}},
        SrtCase{"time stamps as writers vary them",
                "00:00:01.5 --> 00:00:02.25\na\n\n0:0:03 --> 0:0:04\nb\n\n"
                "01:05,000 --> 01:06,000\nc\n\n100:00:00,0001 --> 100:00:01,000 X1:10 X2:20\nd\n",
                {{1500, 2250, "a"}, {3000, 4000, "b"}, {65000, 66000, "c"}, {360000000, 360001000, "d"}}},
        SrtCase{
            "markup is taken out, other angle brackets stay",
            "1\n00:00:01,000 --> 00:00:02,000\n{\\an8}<i>Quiet</i> <font color=\"#ff0000\">please</font>\n"
            "a < b > c\n\t<b></b>\n",
            {{1000, 2000, "Quiet please\na < b > c"}}},
        SrtCase{"a damaged block in the middle and a cut-off end",
                "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n\x01garbage\x02\nmore garbage\n\n"
                "3\n00:00:05,000 --> 00:00:06,000\nthird\n\n4\n00:00:07,0",
                {{1000, 2000, "first"}, {5000, 6000, "third"}},
                2},
        SrtCase{"impossible timings are left out",
                "00:00:05,000 --> 00:00:04,000\nbackwards\n\n00:61:00,000 --> 00:62:00,000\nminutes\n\n"
                "00:00:07,000 --> 00:00:07,000\nno time\n\n00:00:08,000 -> 00:00:09,000\narrow\n\n"
                "00:00:10,000 --> 00:00:11,000\nkept\n",
                {{10000, 11000, "kept"}},
                4},
        SrtCase{"a timing with no text shows nothing",
                "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nyes\n",
                {{3000, 4000, "yes"}}},
        SrtCase{"UTF-8 with a byte order mark",
                "\xEF\xBB\xBF"
                "1\n00:00:01,000 --> 00:00:02,000\ncaf\xC3\xA9\n",
                {{1000, 2000, "caf\xC3\xA9"}}},
        SrtCase{"the single-byte code page",
                "1\n00:00:01,000 --> 00:00:02,000\ncaf\xE9 \x93quoted\x94\n",
                {{1000, 2000, "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"}}},
        SrtCase{"UTF-16, little-endian with its mark",
                utf16(kShortFile, true, false),
                {{1000, 2000, "\xC3\xA9"}}},
        SrtCase{
            "UTF-16, big-endian without a mark", utf16(kShortFile, false, true), {{1000, 2000, "\xC3\xA9"}}},
        SrtCase{"not a subtitle file at all",
                std::string("\x7F"
                            "ELF\0\0\x01\x02 binary\n\xFF\xFE\xFD\n",
                            20),
                {},
                1},
        SrtCase{"empty", "", {}, 0}),
    suitetest::NamedByWhat());

// The text shown at a position: from its start up to, not at, its end;
// cues that overlap show together in start order, whatever the file order.
TEST(SubtitlesAt, PositionsAgainstOverlappingCues) {
  // Deliberately not in start order. "inside" lies wholly within "long", so at 31000 the cue that
  // started last is over while an earlier one still shows; looking only at the latest start would
  // miss it.
  const Subtitles s({{5000, 9000, "late"},
                     {1000, 2000, "one"},
                     {4000, 6000, "early"},
                     {20000, 60000, "long"},
                     {30000, 31000, "inside"}});
  const std::pair<std::int64_t, std::string> rows[] = {
      {0, ""},
      {999, ""},
      {1000, "one"},
      {1999, "one"},
      {2000, ""},
      {4000, "early"},
      {5000, "early\nlate"},
      {6000, "late"},
      {9000, ""},
      {25000, "long"},
      {30500, "long\ninside"},
      {31000, "long"},
      {59999, "long"},
      {60000, ""},
      {-5, ""},
  };
  for (const auto& [ms, text] : rows) EXPECT_EQ(s.textAt(ms), text) << "at " << ms;
  EXPECT_EQ(Subtitles().textAt(1000), "");
}

// What lies where a subtitle file should be: nothing blocks, nothing too
// large is read whole.
TEST(SubtitleFile, ReadsOnlyPlainFilesAndNoFurtherThanTheLimit) {
  suitetest::ScratchFolder dir("subtitles");
  // With an empty path the names below would begin at the file system's root.
  ASSERT_FALSE(dir.path().empty());
  const std::string base = dir.path().string();
  // A readable file first, so that the empty results below can't come from a reader that returns
  // nothing for every file.
  suitetest::writeFile(base + "/ok.srt", "1\n00:00:01,000 --> 00:00:02,000\nfine\n");
  EXPECT_EQ(chapterview::readSubtitleFile(base + "/ok.srt").textAt(1500), "fine");

  const suitetest::UnreadableFile locked(dir / "locked.srt");
  ASSERT_TRUE(locked.made());
  EXPECT_TRUE(chapterview::readSubtitleFile(base + "/locked.srt").empty());
  std::filesystem::create_directory(base + "/folder.srt");
  EXPECT_TRUE(chapterview::readSubtitleFile(base + "/folder.srt").empty());
  EXPECT_TRUE(chapterview::readSubtitleFile(base + "/missing.srt").empty());

  // A sparse file: a cue at the start, zeros, and a cue past the limit.
  const std::string big = base + "/big.srt";
  suitetest::writeFile(big, "1\n00:00:01,000 --> 00:00:02,000\nstart\n\n");
  {
    // Opening for both reading and writing keeps the first cue; writing alone would truncate the
    // file. The enclosing block closes the stream, so everything is written before the file is
    // read.
    std::fstream f(big, std::ios::in | std::ios::out | std::ios::binary);
    // Seeking past the end and writing there leaves a gap that reads as zeros.
    f.seekp(static_cast<std::streamoff>(chapterview::maxSubtitleFileBytes) + 100);
    f << "\n2\n00:00:03,000 --> 00:00:04,000\npast the limit\n";
  }
  const Subtitles s = chapterview::readSubtitleFile(big);
  // A file over the limit is not refused: what lies before the limit is still used.
  EXPECT_EQ(s.textAt(1500), "start");
  EXPECT_EQ(s.textAt(3500), "");
}

#ifndef _WIN32  // names that differ only in letter case are one file there
// A clip's subtitles: its base name with ".srt", in any letter case, the
// exact name first; only a plain file.
TEST(SubtitleFile, FoundBesideTheClipInAnyLetterCase) {
  suitetest::ScratchFolder dir("subtitles");
  ASSERT_FALSE(dir.path().empty());
  const std::string c = dir.path().string();
  // The content doesn't matter here, only the names are looked up. "other.srt" belongs to no clip
  // in the table, so "none.mp4" must not settle for it.
  for (const char* f : {"Intro.srt", "INTRO.SRT", "part.1.SRT", "upper.Srt", "other.srt"}) dir.write(f, "x");
  std::filesystem::create_directory(dir.path() / "folder.srt");
  struct Row {
    const char* media;
    const char* found;
  } rows[] = {
      {"Intro.MP4", "Intro.srt"}, {"intro.avi", "INTRO.SRT"}, {"part.1.avi", "part.1.SRT"},
      {"UPPER.wmv", "upper.Srt"}, {"folder.mp4", ""},         {"none.mp4", ""},
      {"part.avi", ""},
  };
  // An empty expected name means no subtitles, and then no folder is put in front. "intro.avi" has
  // no exact match and two that differ in case; INTRO.SRT is the one expected. Only the last
  // extension is replaced, so "part.1.avi" finds "part.1.SRT" and "part.avi" does not.
  for (const Row& r : rows)
    EXPECT_EQ(chapterview::findSubtitleFile(c, r.media), *r.found ? c + "/" + r.found : "") << r.media;
}
#endif

}  // namespace
