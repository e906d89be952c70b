#include <gtest/gtest.h>

#include <fstream>

#include "clslessoncoach.h"
#include "fakeplatform.h"
#include "lessonfiles.h"
#include "lessonfolder.h"

namespace keyloft {
namespace {

using suitetest::lines;
using TempDir = suitetest::ScratchFolder;

std::vector<std::string> readAll(const std::filesystem::path& p) {
  std::vector<std::string> got;
  auto failed = readLines(p, [&](std::string_view line, bool) {
    got.emplace_back(line);
    return true;
  });
  EXPECT_FALSE(failed) << *failed;
  return got;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> expected;
};

// Every line end the files may use, and where a last line does or does not begin.
TEST(ReadLines, SplitsOnEveryLineEnd) {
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
    EXPECT_EQ(readAll(dir.write("f.txt", c.bytes)), c.expected) << c.name;
  }
}

TEST(ReadLines, CrLfSplitAcrossReadBuffers) {
  TempDir dir;
  // The CR ends the first 64 KiB block and its LF starts the next one.
  std::string first(64 * 1024 - 1, 'x');
  auto got = readAll(dir.write("f.txt", first + "\r\nend"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1], "end");
}

TEST(FileRefusal, NamesTheFileAndReason) {
  TempDir dir;
  dir.write("plain.txt", "x");
  std::filesystem::create_directories(dir.path() / "folder.txt");
  struct {
    std::filesystem::path path;
    std::string reasonStart;
  } cases[] = {
      {dir.path() / "missing.txt", "it does not exist."},
      {dir.path() / "folder.txt", "it cannot be read"},
      {dir.path() / "plain.txt" / "below.txt", "it cannot be read"},
  };
  for (const auto& c : cases) {
    LessonTables tables;
    auto r = loadFlashLines(tables, c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->icon, MessageIcon::Stop);
    const std::string head = "Cannot open the flash file " + c.path.string() + ": ";
    EXPECT_EQ(r->text.substr(0, head.size()), head) << r->text;
    EXPECT_EQ(r->text.substr(head.size(), c.reasonStart.size()), c.reasonStart) << r->text;
  }
}

// A file that opens but whose read fails, for root too: /proc/self/mem is a
// regular file, and reading at offset 0 (never mapped) fails with EIO.
TEST(FileRefusal, UnreadableFile) {
  TempDir dir;
  auto p = dir.path() / "locked.txt";
  std::filesystem::create_symlink("/proc/self/mem", p);
  LessonTables tables;
  auto r = loadEndingFlashLines(tables, p);
  ASSERT_TRUE(r);
  EXPECT_NE(r->text.find("ending flash file"), std::string::npos) << r->text;
  EXPECT_NE(r->text.find("it cannot be read"), std::string::npos) << r->text;
}

TEST(FileRefusal, PathBytesThatAreNotUtf8AreReplaced) {
  auto r = fileRefusal("title", std::filesystem::path("/x/caf\xE9/\xC3\xA9.txt"), "it does not exist");
  EXPECT_EQ(r.text, "Cannot open the title file /x/caf\xEF\xBF\xBD/\xC3\xA9.txt: it does not exist.");
}

struct LessonCase {
  const char* name;
  std::string bytes;
  std::optional<Refusal> refusal;
  int rows;  // when accepted
};

std::string line40WithinOthers() {
  std::string s = lines(19, "abc") + std::string(45, 'x') + "\r\n" + lines(130, "abc");
  return s;
}

// The limits of a lesson and which refusal wins when several are broken.
TEST(GetNewLesson, LimitsAndRefusals) {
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
  };
  TempDir dir;
  for (const auto& c : cases) {
    LessonTables tables;
    clsLessonCoach coach(tables);
    auto r = coach.getNewLesson(dir.write("ex.txt", c.bytes));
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
  ASSERT_FALSE(coach.getNewLesson(dir.write("ex.txt", "a &\r\nB\r\n")));
  EXPECT_EQ(tables.lessonRows[0], (LessonTables::Row{"a", " ", "&"}));
  EXPECT_EQ(tables.lessonRows[1], (LessonTables::Row{"B"}));
  EXPECT_TRUE(tables.lessonRows[2].empty());
}

TEST(GetNewLesson, EndlessFirstLineIsRefusedAtOnce) {
  TempDir dir;
  // A sparse 1 GiB file without a line end: refused at its 40th byte.
  const auto p = dir.path() / "ex.txt";
  { std::ofstream(p, std::ios::binary) << "x"; }
  std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
  LessonTables tables;
  clsLessonCoach coach(tables);
  EXPECT_EQ(coach.getNewLesson(p), refusals::lineTooLong);
}

TEST(GetNewLesson, MissingFileIsRefusedWithItsName) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  const auto p = dir.path() / "tt" / "ex.txt";
  auto r = coach.getNewLesson(p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "Cannot open the lesson file " + p.string() + ": it does not exist.");
}

TEST(GetTitle, LastLineOrEmpty) {
  const std::pair<std::string, std::string> cases[] = {
      {"one\r\ntwo\r\nthree\r\n", "three"},
      {"", ""},
      {"only", "only"},
      {"title\r\n\r\n", ""},
  };
  TempDir dir;
  for (const auto& [bytes, title] : cases) {
    LessonTables tables;
    clsLessonCoach coach(tables);
    std::string got = "unset";
    ASSERT_FALSE(coach.GetTitle(dir.write("Title1.txt", bytes), got));
    EXPECT_EQ(got, title) << bytes;
  }
}

TEST(GetGuideX, LineNServesCodeNMinusOne) {
  TempDir dir;
  LessonTables tables;
  clsLessonCoach coach(tables);
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += "g" + std::to_string(i) + "\r";
  ASSERT_FALSE(coach.getGuideX(dir.write("guideX1.txt", bytes)));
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
  ASSERT_FALSE(coach.getGuideX(dir.write("guideX1.txt", bytes)));
  EXPECT_EQ(tables.guideTexts[320], "320");
}

TEST(FlashLines, EveryLineInOrderIncludingEmptyOnes) {
  TempDir dir;
  LessonTables tables;
  const std::string longLine(500, 'm');
  ASSERT_FALSE(loadFlashLines(tables, dir.write("Flash.txt", "one\r\n\r\n" + longLine + "\r\n")));
  EXPECT_EQ(tables.flashLines, (std::vector<std::string>{"one", "", longLine}));
  ASSERT_FALSE(loadEndingFlashLines(tables, dir.write("EndingFlash.txt", "")));
  EXPECT_TRUE(tables.endingFlashLines.empty());
}

}  // namespace
}  // namespace keyloft
