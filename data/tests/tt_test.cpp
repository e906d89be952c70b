// The shipped lesson folder against what Keyloft needs of it: CR LF line
// ends, the limits of a lesson, messages and guides that fit the 70-cell
// board, a guide for every character a student can type, and a clean load
// through the drill's own loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codepage.h"
#include "keyloft.h"

namespace fs = std::filesystem;

namespace {

const fs::path ttDir = SHIPPED_TT_DIR;
constexpr std::size_t boardCells = 70;

std::string bytesOf(const std::string& name) {
  std::ifstream in(ttDir / name, std::ios::binary);
  EXPECT_TRUE(in) << name << " is missing";
  return {std::istreambuf_iterator<char>(in), {}};
}

// The lines of a file whose every line ends in CR LF; a lone CR or LF, or a
// last line without its line end, fails the test that asked.
std::vector<std::string> crLfLines(const std::string& name) {
  const std::string bytes = bytesOf(name);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ADD_FAILURE() << name << ": LF without CR at byte " << i;
    if (bytes[i] != '\r') continue;
    if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
      ADD_FAILURE() << name << ": CR without LF at byte " << i;
    lines.push_back(bytes.substr(start, i - start));
    start = i + 2;
    ++i;
  }
  if (start < bytes.size()) ADD_FAILURE() << name << ": last line has no CR LF";
  return lines;
}

// A character a student can type or see: not a control code and not one of
// the code page's five unassigned bytes (they decode to C1 controls).
bool printable(int code) {
  const char32_t ch = codepage::toUnicode(static_cast<unsigned char>(code));
  return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F);
}

TEST(ShippedLesson, EveryFileEndsEachLineWithCrLf) {
  for (const char* name : {"Title1.txt", "guideX1.txt", "ex.txt", "Flash.txt", "EndingFlash.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(crLfLines(name).empty());
  }
}

TEST(ShippedLesson, RowsKeepTheLessonLimitsAndHoldNoStrayBlanks) {
  const std::vector<std::string> rows = crLfLines("ex.txt");
  EXPECT_LE(rows.size(), 101u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    SCOPED_TRACE("row " + std::to_string(r + 1) + ": \"" + row + "\"");
    EXPECT_GE(row.size(), 1u);
    EXPECT_LE(row.size(), 39u);
    // A trailing blank or a tab is a cell the student cannot see to type.
    EXPECT_EQ(row.find('\t'), std::string::npos);
    EXPECT_TRUE(row.empty() || row.back() != ' ');
  }
}

TEST(ShippedLesson, StartsOnTheHomeRowAndReachesEveryKey) {
  const std::vector<std::string> rows = crLfLines("ex.txt");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().find_first_not_of("asdfghjkl; "), std::string::npos) << rows.front();

  std::set<char> typed;
  for (const std::string& row : rows) typed.insert(row.begin(), row.end());
  std::string missing;
  for (char c = ' '; c <= '~'; ++c)
    if (!typed.count(c)) missing += c;
  EXPECT_EQ(missing, "") << "characters of the keyboard the lesson never asks for";
}

TEST(ShippedLesson, MessagesAreThereAndFitTheBoard) {
  struct Case {
    const char* file;
    std::size_t shown;  // how many lines the cycle shows
  };
  for (const Case& c : {Case{"Title1.txt", 1}, Case{"Flash.txt", 5}, Case{"EndingFlash.txt", 2}}) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> lines = crLfLines(c.file);
    ASSERT_GE(lines.size(), c.shown);
    for (std::size_t i = 0; i < c.shown; ++i) {
      EXPECT_FALSE(lines[i].empty()) << "line " << i + 1;
      EXPECT_LE(lines[i].size(), boardCells) << lines[i];
    }
  }
  EXPECT_EQ(crLfLines("Title1.txt").size(), 1u) << "only the last line of the title file is used";
}

TEST(ShippedLesson, EveryPrintableCharacterHasAGuideThatFitsTheBoard) {
  const std::vector<std::string> guides = crLfLines("guideX1.txt");
  ASSERT_EQ(guides.size(), 256u);
  for (int code = 0; code < 256; ++code) {
    const std::string& guide = guides[static_cast<std::size_t>(code)];
    SCOPED_TRACE("code " + std::to_string(code) + ": \"" + guide + "\"");
    if (printable(code)) {
      EXPECT_FALSE(guide.empty());
    } else {
      EXPECT_TRUE(guide.empty()) << "a control code has no key to guide to";
    }
    EXPECT_LE(guide.size(), boardCells);
  }
}

TEST(ShippedLesson, LoadsThroughTheDrillLoadersWithoutARefusal) {
  keyloft::LessonTables tables;
  keyloft::clsLessonCoach coach(tables);
  std::string title;
  auto noRefusal = [](const std::optional<keyloft::Refusal>& r) { return r ? r->text : std::string(); };

  EXPECT_EQ(noRefusal(coach.GetTitle(ttDir / "Title1.txt", title)), "");
  EXPECT_EQ(title, crLfLines("Title1.txt").back());

  coach.textFileName7 = ttDir / "guideX1.txt";
  EXPECT_EQ(noRefusal(coach.getGuideX(coach.textFileName7)), "");
  EXPECT_EQ(tables.guideTexts['A'], crLfLines("guideX1.txt")[65]);

  EXPECT_EQ(noRefusal(coach.getNewLesson(ttDir / "ex.txt")), "");
  const std::vector<std::string> rows = crLfLines("ex.txt");
  EXPECT_EQ(coach.TotalLine, static_cast<int>(rows.size()));
  EXPECT_EQ(coach.rowCountForActiveLesson, coach.TotalLine);
  EXPECT_EQ(tables.lessonRows[0].size(), rows[0].size());

  EXPECT_EQ(noRefusal(keyloft::loadFlashLines(tables, ttDir / "Flash.txt")), "");
  EXPECT_EQ(noRefusal(keyloft::loadEndingFlashLines(tables, ttDir / "EndingFlash.txt")), "");
  EXPECT_EQ(tables.flashLines, crLfLines("Flash.txt"));
  EXPECT_EQ(tables.endingFlashLines, crLfLines("EndingFlash.txt"));
}

}  // namespace
