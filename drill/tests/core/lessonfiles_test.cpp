/*
 * Writes files byte by byte into a scratch folder, reads them back through readLines and the
 * loaders for lessons, titles, guides and flash messages, and compares the lines, the tables or
 * the refusal. The loaders fill a LessonTables, which a clsLessonCoach is given when it is made,
 * and return an optional Refusal, so ASSERT_FALSE around a load means that the file was accepted.
 * Expected lines are in single code-page bytes even where the file held UTF-8, and limits count
 * characters rather than bytes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "clslessoncoach.h"
#include "fakeplatform.h"
#include "lessonfiles.h"
#include "lessonfolder.h"
#include "paths.h"
#include "unreadablefile.h"

namespace keyloft {
namespace {

using suitetest::lines;
using TempDir = suitetest::ScratchFolder;

// Each line arrives as a view, so it is copied into got; returning true asks for the next one. A
// failed read is reported as a test failure.
std::vector<std::string> readAll(const std::string& p) {
  std::vector<std::string> got;
  auto failed = readLines(p, [&](std::string_view line, bool) {
    got.emplace_back(line);
    return true;
  });
  EXPECT_FALSE(failed) << *failed;
  return got;
}

// The std::string constructor repeats a single byte; this repeats a text, such as a two-byte UTF-8
// character.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> expected;
};

// Every line end the files may use, and where a last line does or does not begin.
TEST(ReadLines, SplitsOnEveryLineEnd) {
  // A CR directly followed by LF is one end, any other CR or LF is an end by itself. In "a\r\r\nb"
  // the first CR ends a, the CR LF ends an empty line and b is the last line. The length 5 in the
  // last row keeps the NUL, at which the string would otherwise stop.
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"crlf, one trailing end", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"crlf, two trailing ends", "ab\r\n\r\n", {"ab", ""}},
      {"last line without end", "ab\r\ncd", {"ab", "cd"}},
      {"cr alone", "ab\rcd\r", {"ab", "cd"}},
      {"lf alone", "ab\ncd\n", {"ab", "cd"}},
      {"mixed, cr then crlf", "a\r\r\nb", {"a", "", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"lone end", "\r\n", {""}},
      {"spaces and tabs kept", " \ta \t\r\n", {" \ta \t"}},
      {"nul and high bytes are characters", std::string("a\0b\xE9\x80", 5), {std::string("a\0b\xE9\x80", 5)}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(files::fromPath(dir.write("f.txt", c.bytes))), c.expected) << c.name;
  }
}

TEST(ReadLines, CrLfSplitAcrossReadBuffers) {
  TempDir dir;
  // The CR ends the first 1 MiB block and its LF starts the next one.
  std::string first((1 << 20) - 1, 'x');
  auto got = readAll(files::fromPath(dir.write("f.txt", first + "\r\nend")));
  // A reader that forgot the CR at the block border would take the LF as another end and give
  // three lines, with an empty one in the middle.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1], "end");
}

// A long line's rest is skipped, also across read chunks, and reading goes on.
TEST(ReadLines, LongLinesAreCutAndTheRestSkipped) {
  TempDir dir;
  const std::string huge = repeated("\xC3\xA9", 1 << 20);  // 2 MiB, two chunks and more
  const auto p = files::fromPath(dir.write("f.txt", "short\r\n" + huge + "\r\n\r\nafter\r\n" + huge));
  std::vector<std::pair<std::string, bool>> got;
  // Starts as the other form, so that Utf8 afterwards must come from readLines.
  codepage::TextForm form = codepage::TextForm::CodePage;
  ASSERT_FALSE(readLines(
      p,
      [&](std::string_view line, bool tooLong) {
        got.emplace_back(line, tooLong);
        return true;
      },
      5, LongLines::Cut, &form));
  EXPECT_EQ(form, codepage::TextForm::Utf8);
  // The limit of 5 counts characters: ten bytes of UTF-8 become five bytes E9. "short" has exactly
  // five and is not marked as too long.
  const std::string cut(5, '\xE9');
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{
                     {"short", false}, {cut, true}, {"", false}, {"after", false}, {cut, true}}));
}

// An author's editor may save UTF-8, with or without a mark: the drill reads
// the same lesson, guide, title and messages as from the Windows-1252 file.
TEST(LessonFiles, Utf8AndWindows1252ReadTheSame) {
  // The literals are split after \xDF and \x9F because a hex escape would take the following e as
  // another digit. The row of 39 é is the longest a lesson allows, but 78 bytes in UTF-8, so it
  // passes only if characters are counted.
  const std::string rows1252 =
      "Gr\xFC\xDF"
      "e aus K\xF6ln\r\n\x80 5, \x93quoted\x94\r\n" +
      std::string(39, '\xE9') + "\r\n";
  const std::string rowsUtf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln\r\n\xE2\x82\xAC 5, "
      "\xE2\x80\x9Cquoted\xE2\x80\x9D\r\n" +
      repeated("\xC3\xA9", 39) + "\r\n";
  const std::string forms[] = {rows1252, rowsUtf8, "\xEF\xBB\xBF" + rowsUtf8};
  TempDir dir;
  std::vector<LessonTables> read(3);
  std::vector<std::string> titles(3);
  for (int i = 0; i < 3; ++i) {
    clsLessonCoach coach(read[i]);
    const auto p = files::fromPath(dir.write("f" + std::to_string(i) + ".txt", forms[i]));
    ASSERT_FALSE(coach.getNewLesson(p)) << i;
    ASSERT_FALSE(coach.getGuideX(p)) << i;
    ASSERT_FALSE(coach.GetTitle(p, titles[i])) << i;
    ASSERT_FALSE(loadFlashLines(read[i], p)) << i;
  }
  // Fixed values for the first form are checked first; without them three equally wrong readings
  // would still compare as equal.
  EXPECT_EQ(read[0].lessonRows[0][2], "\xFC");
  EXPECT_EQ(read[0].lessonRows[1][0], "\x80");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(read[i].lessonRows, read[0].lessonRows) << i;
    EXPECT_EQ(read[i].guideTexts, read[0].guideTexts) << i;
    EXPECT_EQ(read[i].flashLines, read[0].flashLines) << i;
    EXPECT_EQ(titles[i], titles[0]) << i;
  }
  // With a mark, a character the code page lacks shows as '?'.
  LessonTables tables;
  clsLessonCoach coach(tables);
  ASSERT_FALSE(coach.getNewLesson(files::fromPath(dir.write("ex.txt",
                                                            "\xEF\xBB\xBF\xD0\x96"
                                                            "a\r\n"))));
  EXPECT_EQ(tables.lessonRows[0], (LessonTables::Row{"?", "a"}));
  // Without one, such a file is Windows-1252 bytes, as it always was.
  ASSERT_FALSE(coach.getNewLesson(files::fromPath(dir.write("ex.txt", "\xD0\x96\xC3\xA9\r\n"))));
  // The form is chosen for the whole file: C3 A9 could be read as é, but D0 96 is Ж in UTF-8,
  // which Windows-1252 lacks, so all four bytes stay characters of their own. The new load also
  // replaces row 0 instead of adding to it.
  EXPECT_EQ(tables.lessonRows[0], (LessonTables::Row{"\xD0", "\x96", "\xC3", "\xA9"}));
}

TEST(FileRefusal, NamesTheFileAndReason) {
  TempDir dir;
  files::fromPath(dir.write("plain.txt", "x"));
  std::filesystem::create_directories(dir.path() / "folder.txt");
  struct {
    std::string path;
    std::string reasonStart;
  } cases[] = {
      {files::fromPath(dir.path() / "missing.txt"), "it does not exist."},
      {files::fromPath(dir.path() / "folder.txt"), "it cannot be read"},
#ifdef _WIN32  // a file on the way is a path not found there
      {files::fromPath(dir.path() / "plain.txt" / "below.txt"), "it does not exist."},
#else
      {files::fromPath(dir.path() / "plain.txt" / "below.txt"), "it cannot be read"},
#endif
  };
  for (const auto& c : cases) {
    LessonTables tables;
    auto r = loadFlashLines(tables, c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->icon, MessageIcon::Stop);
    const std::string head = "Cannot open the flash file " + c.path + ": ";
    EXPECT_EQ(r->text.substr(0, head.size()), head) << r->text;
    EXPECT_EQ(r->text.substr(head.size(), c.reasonStart.size()), c.reasonStart) << r->text;
  }
}

// A plain file whose bytes cannot be read, for root too.
TEST(FileRefusal, UnreadableFile) {
  TempDir dir;
  auto p = dir.path() / "locked.txt";
  const suitetest::UnreadableFile locked(p);
  ASSERT_TRUE(locked.made());
  LessonTables tables;
  auto r = loadEndingFlashLines(tables, files::fromPath(p));
  ASSERT_TRUE(r);
  EXPECT_NE(r->text.find("ending flash file"), std::string::npos) << r->text;
  EXPECT_NE(r->text.find("it cannot be read"), std::string::npos) << r->text;
}

TEST(FileRefusal, PathBytesThatAreNotUtf8AreReplaced) {
  // E9 followed by a slash is no complete UTF-8 character and becomes U+FFFD, the bytes EF BF BD,
  // while the valid C3 A9 is kept. The reason is passed without a full stop, which fileRefusal
  // adds.
  auto r = fileRefusal("title", "/x/caf\xE9/\xC3\xA9.txt", "it does not exist");
  EXPECT_EQ(r.text, "Cannot open the title file /x/caf\xEF\xBF\xBD/\xC3\xA9.txt: it does not exist.");
}

// An empty refusal means that the file must be accepted, and only then is rows compared.
struct LessonCase {
  const char* name;
  std::string bytes;
  std::optional<Refusal> refusal;
  int rows;  // when accepted
};

// Gives 19 short lines, one of 45 characters as the 20th, and 130 more, so 150 in all: it breaks
// both the length limit and the limit of 101 lines.
std::string line40WithinOthers() {
  std::string s = lines(19, "abc") + std::string(45, 'x') + "\r\n" + lines(130, "abc");
  return s;
}

// The limits of a lesson and which refusal wins when several are broken.
TEST(GetNewLesson, LimitsAndRefusals) {
  // A lesson may have 101 lines of up to 39 characters. An overlong or an empty line wins over too
  // many lines even when it comes later: 120 lines and then 40 times b give lineTooLong, so
  // reading cannot stop at the 102nd line. A mark at the start is not counted as a character.
  const LessonCase cases[] = {
      {"39 characters", std::string(39, 'a') + "\r\n", std::nullopt, 1},
      {"40 characters", std::string(40, 'a') + "\r\n", refusals::lineTooLong, 0},
      {"40 characters, no line end", std::string(40, 'a'), refusals::lineTooLong, 0},
      {"spaces only", "   \r\n", std::nullopt, 1},
      {"one trailing end", "ab\r\ncd\r\n", std::nullopt, 2},
      {"two trailing ends", "ab\r\ncd\r\n\r\n", refusals::emptyLine, 0},
      {"empty line in the middle", "ab\r\n\r\ncd\r\n", refusals::emptyLine, 0},
      {"101 lines", lines(101, "a"), std::nullopt, 101},
      {"102 lines", lines(102, "a"), refusals::tooManyLines, 0},
      {"150 lines, 20th too long", line40WithinOthers(), refusals::lineTooLong, 0},
      {"long line after the 102nd", lines(120, "a") + std::string(40, 'b'), refusals::lineTooLong, 0},
      {"empty line after the 102nd", lines(120, "a") + "\r\n", refusals::emptyLine, 0},
      {"no lines", "", refusals::noLines, 0},
      {"cr only", "ab\rcd\r", std::nullopt, 2},
      {"lf only", "ab\ncd\n", std::nullopt, 2},
      {"39 high bytes", std::string(39, '\xE9') + "\r\n", std::nullopt, 1},
      {"nul bytes", std::string("a\0b\r\n", 5), std::nullopt, 1},
      // Limits count characters, also where a character takes two bytes.
      {"39 two-byte characters", repeated("\xC3\xA9", 39) + "\r\n", std::nullopt, 1},
      {"40 two-byte characters", repeated("\xC3\xA9", 40) + "\r\n", refusals::lineTooLong, 0},
      {"39 after a mark", "\xEF\xBB\xBF" + std::string(39, 'a') + "\r\n", std::nullopt, 1},
      {"mark, then an empty line", "\xEF\xBB\xBF\r\nab\r\n", refusals::emptyLine, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    LessonTables tables;
    clsLessonCoach coach(tables);
    auto r = coach.getNewLesson(files::fromPath(dir.write("ex.txt", c.bytes)));
    EXPECT_EQ(r, c.refusal) << c.name << ": " << (r ? r->text : "accepted");
    if (!c.refusal) {
      EXPECT_EQ(coach.TotalLine, c.rows) << c.name;
      EXPECT_EQ(coach.rowCountForActiveLesson, c.rows) << c.name;
    }
  }
}

TEST(GetNewLesson, RowsAreListsOfOneCharacterTexts) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  ASSERT_FALSE(coach.getNewLesson(files::fromPath(dir.write("ex.txt", "a &\r\nB\r\n"))));
  EXPECT_EQ(tables.lessonRows[0], (LessonTables::Row{"a", " ", "&"}));
  EXPECT_EQ(tables.lessonRows[1], (LessonTables::Row{"B"}));
  EXPECT_TRUE(tables.lessonRows[2].empty());
}

TEST(GetNewLesson, EndlessFirstLineIsRefusedAtOnce) {
  TempDir dir;
  // A sparse 1 GiB file without a line end: refused at its 40th byte.
  const auto p = dir.path() / "ex.txt";
  { std::ofstream(p, std::ios::binary) << "x"; }
  // The file is closed by now and can be grown. The added bytes read as zeros, which are
  // characters and not line ends, so x and 39 of them make 40.
  std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
  LessonTables tables;
  clsLessonCoach coach(tables);
  EXPECT_EQ(coach.getNewLesson(files::fromPath(p)), refusals::lineTooLong);
}

TEST(GetNewLesson, MissingFileIsRefusedWithItsName) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  const std::string p = files::fromPath(dir.path() / "tt" / "ex.txt");
  auto r = coach.getNewLesson(p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "Cannot open the lesson file " + p + ": it does not exist.");
}

TEST(GetTitle, LastLineOrEmpty) {
  // A title is cut at 255 characters, not refused: 300 é after a mark are 600 bytes and give 255
  // bytes E9. A file that ends in an empty line has an empty title.
  const std::pair<std::string, std::string> cases[] = {
      {"one\r\ntwo\r\nthree\r\n", "three"},
      {"", ""},
      {"only", "only"},
      {"title\r\n\r\n", ""},
      {std::string(300, 'T') + "\r\n", std::string(255, 'T')},
      {"\xEF\xBB\xBF" + repeated("\xC3\xA9", 300), std::string(255, '\xE9')},
  };
  TempDir dir;
  for (const auto& [bytes, title] : cases) {
    LessonTables tables;
    clsLessonCoach coach(tables);
    // A value that no case expects shows that GetTitle sets the title even for an empty file.
    std::string got = "unset";
    ASSERT_FALSE(coach.GetTitle(files::fromPath(dir.write("Title1.txt", bytes)), got));
    EXPECT_EQ(got, title) << bytes;
  }
}

TEST(GetGuideX, LineNServesCodeNMinusOne) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += "g" + std::to_string(i) + "\r";
  ASSERT_FALSE(coach.getGuideX(files::fromPath(dir.write("guideX1.txt", bytes))));
  EXPECT_EQ(tables.guideTexts[0], "g0");
  EXPECT_EQ(tables.guideTexts[32], "g32");
  EXPECT_EQ(tables.guideTexts[39], "g39");
  EXPECT_EQ(tables.guideTexts[40], "");
  EXPECT_EQ(tables.guideTexts['a'], "");
}

TEST(GetGuideX, LinesPastTheTableAreIgnored) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes += std::to_string(i) + "\n";
  ASSERT_FALSE(coach.getGuideX(files::fromPath(dir.write("guideX1.txt", bytes))));
  EXPECT_EQ(tables.guideTexts[320], "320");
}

TEST(FlashLines, TheLinesShownInOrderIncludingEmptyOnes) {
  TempDir dir;
  LessonTables tables;
  // The board shows 70 cells of a message; the rest is not kept.
  const std::string longLine(500, 'm');
  ASSERT_FALSE(
      loadFlashLines(tables, files::fromPath(dir.write("Flash.txt", "one\r\n\r\n" + longLine + "\r\nlast"))));
  EXPECT_EQ(tables.flashLines, (std::vector<std::string>{"one", "", std::string(70, 'm'), "last"}));
  ASSERT_FALSE(loadEndingFlashLines(tables, files::fromPath(dir.write("EndingFlash.txt", ""))));
  EXPECT_TRUE(tables.endingFlashLines.empty());
}

// The cycles show the first five and the first two lines: only those are
// kept, however long the file goes on after them.
TEST(FlashLines, NoMoreThanTheCycleShows) {
  TempDir dir;
  LessonTables tables;
  // More than 8 MiB, ending in bytes that no UTF-8 text contains, so neither the length nor the
  // end of the rest may change the lines kept.
  const std::string rest = std::string(8 << 20, 'x') + "\xFF\xFE\r\n";
  ASSERT_FALSE(loadFlashLines(
      tables, files::fromPath(dir.write("Flash.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n" + rest))));
  EXPECT_EQ(tables.flashLines, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ASSERT_FALSE(loadEndingFlashLines(
      tables, files::fromPath(dir.write("EndingFlash.txt", "one\ntwo\nthree\n" + rest))));
  EXPECT_EQ(tables.endingFlashLines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace keyloft
