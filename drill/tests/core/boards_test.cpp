/*
 * Builds message and lesson boards on a form over a fake platform, then reads their cells back as
 * captions, colours, borders and rectangles. A caption is kept raw, so an ampersand meant to be
 * seen in a lesson row is stored doubled, and shownText turns it into what the user sees. The
 * fixtures build on each other: the first sets up the four boards, the second adds lesson rows and
 * a way to type a judged key, which moves the coach on from cell to cell and row to row.
 */
#include <gtest/gtest.h>

#include "clsdisplay.h"
#include "clslessoncoach.h"
#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "lessonfolder.h"

namespace keyloft {
namespace {

// The brackets tell an empty cell, "[]", from a blanked one, "[ ]". The cell at index to is left
// out.
std::string captions(const Board& b, int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += "[" + b.cell(i).caption + "]";
  return s;
}

// A single ampersand vanishes and a pair shows as one. In "&&&" the first two give "&" and the
// third, with nothing after it, gives nothing.
TEST(ShownText, AccessKeyConvention) {
  const std::pair<std::string, std::string> cases[] = {
      {"a", "a"}, {"&", ""}, {"&&", "&"}, {"&a", "a"}, {"a&&b", "a&b"}, {"&&&", "&"}, {"", ""},
  };
  for (const auto& [caption, shown] : cases) EXPECT_EQ(shownText(caption), shown) << caption;
}

// The listener is set before the cells exist, so both addCell calls are heard as 0 and 1; the new
// caption then adds 1 and the new back colour 0.
TEST(Board, ListenerHearsEachRealChangeOnce) {
  Board b;
  std::vector<int> heard;
  b.setListener([&](int i) { heard.push_back(i); });
  b.addCell();
  b.addCell();
  b.setCaption(1, "x");
  b.setCaption(1, "x");  // unchanged
  b.setBackColour(0, colours::navy);
  b.setBorder(0, false);  // unchanged
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 1, 0}));
  // An added cell starts hidden; it is building a board from a layout that leaves its cells
  // visible.
  EXPECT_FALSE(b.cell(1).visible);
}

// The one-character setter is the key path's: it must tell "x" from "xy"
// and from the empty caption a built cell starts with.
TEST(Board, OneCharacterCaptionReportsRealChangesOnly) {
  const struct {
    std::string before;
    char ch;
    bool heard;
  } cases[] = {
      {"", ' ', true}, {"x", 'x', false}, {"x", 'y', true}, {"xy", 'x', true}, {"&&", '&', true},
  };
  for (const auto& c : cases) {
    Board b;
    b.addCell();
    b.setCaption(0, c.before);
    int heard = 0;
    // Attached only after the starting caption is set, so that this first change is not counted.
    b.setListener([&](int) { ++heard; });
    b.setCaption(0, c.ch);
    EXPECT_EQ(heard, c.heard ? 1 : 0) << "[" << c.before << "] <- " << c.ch;
    EXPECT_EQ(b.cell(0).caption, std::string(1, c.ch));
  }
}

class BuiltBoards : public ::testing::Test {
 protected:
  BuiltBoards() {
    display.showDUlblMessage0(form);
    display.showDUlblFromCoach7(form);
    display.showDUlblFromStudent8(form);
    display.showDUlblMessage1(form);
  }
  // Members are constructed in the order declared, so platform must stand above form, which is
  // constructed from it.
  suitetest::FakePlatform platform;
  frmKeyloft form{platform};
  clsDisplay display;
};

// Colours hold blue in the high byte and red in the low one: 0x00FFFF is yellow and 0xFF0000 is
// blue.
TEST_F(BuiltBoards, GeometryColoursAndFonts) {
  const struct {
    const Board* board;
    BoardLayout expect;
  } cases[] = {
      {&form.lblMessage0, {70, 5, 14, 4, 13, 16, 0x00FFFF, 0xFF0000, 10}},
      {&form.lblFromCoach7, {41, 3, 24, 26, 23, 36, 0x006400, 0xC0E0FF, 14}},
      {&form.lblFromStudent8, {41, 3, 24, 68, 23, 36, 0x808080, 0xFFFFFF, 14}},
      {&form.lblMessage1, {70, 5, 14, 110, 13, 16, 0x00FFFF, 0xFF0000, 10}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.board->size(), c.expect.cells);
    for (int i = 0; i < c.expect.cells; ++i) {
      const Cell& cell = c.board->cell(i);
      // The pitch is one more than the width, which leaves a one-unit gap. Cell 40 of a lesson row
      // starts at 3 + 24 * 40 = 963 and, 23 wide, ends at 986.
      EXPECT_EQ(cell.rect, (Rect{c.expect.firstLeft + c.expect.pitch * i, c.expect.top, c.expect.width,
                                 c.expect.height}))
          << i;
      EXPECT_EQ(cell.backColour, c.expect.back);
      EXPECT_EQ(cell.textColour, c.expect.text);
      EXPECT_EQ(cell.font, (Font{"Arial", c.expect.points, true}));
      EXPECT_TRUE(cell.visible);
      EXPECT_FALSE(cell.border);
      EXPECT_EQ(cell.caption, "");
    }
  }
  // The last cells end inside the 989-unit client area.
  EXPECT_EQ(form.lblMessage0.cell(69).rect.left + 13, 984);
  EXPECT_EQ(form.lblFromCoach7.cell(40).rect.left + 23, 986);
}

TEST_F(BuiltBoards, ClearDisplayBlanksToYellowKeepingTextColour) {
  // The board is built yellow, so one cell is made navy first; otherwise a clear that left the
  // back colour alone would pass too.
  form.lblMessage0.setBackColour(3, colours::navy);
  display.clearDisplay(form.lblMessage0);
  for (const Cell& c : form.lblMessage0.cells()) {
    EXPECT_EQ(c.caption, " ");
    EXPECT_EQ(c.backColour, colours::yellow);
    EXPECT_EQ(c.textColour, colours::blue);
  }
}

// What a 70-cell board shows after a text, starting from six letters A-F.
TEST_F(BuiltBoards, DisplayTheMessage) {
  const struct {
    const char* name;
    bool clearFirst;
    std::string text;
    std::string first8;
  } cases[] = {
      {"overlay", false, "xy", "[x][y][C][D][E][F][][]"},
      {"after clear", true, "xy", "[x][y][ ][ ][ ][ ][ ][ ]"},
      {"empty text", false, "", "[A][B][C][D][E][F][][]"},
      {"ampersands unchanged", false, "A&B", "[A][&][B][D][E][F][][]"},
      {"double ampersand", false, "&&", "[&][&][C][D][E][F][][]"},
      {"leading spaces", false, "  z", "[ ][ ][z][D][E][F][][]"},
  };
  for (const auto& c : cases) {
    Board& b = form.lblMessage0;
    // Building again empties every cell, so the blanks left by the "after clear" case do not reach
    // the next one.
    clsDisplay::build(b, layouts::message0);
    display.displayTheMessage("ABCDEF", b);
    if (c.clearFirst) display.clearDisplay(b);
    // Only as many cells as the text has characters are written, so "xy" over "ABCDEF" leaves
    // "CDEF" standing. Ampersands go in undoubled here, unlike in lesson rows.
    display.displayTheMessage(c.text, b);
    EXPECT_EQ(captions(b, 0, 8), c.first8) << c.name;
  }
}

TEST_F(BuiltBoards, LongTextsStopAtTheLastCell) {
  std::string text;
  for (int i = 0; i < 75; ++i) text += static_cast<char>('0' + i % 10);
  display.displayTheMessage(text, form.lblMessage1);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(form.lblMessage1.cell(i).caption, std::string(1, text[i])) << i;
  EXPECT_EQ(form.lblMessage1.size(), 70);
}

class LessonRows : public BuiltBoards {
 protected:
  // Fills the tables directly, one string per character with ampersands still single, and sets
  // both row counts, which must agree with the rows given.
  void lesson(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      form.tables.lessonRows[r].clear();
      for (char c : rows[r]) form.tables.lessonRows[r].emplace_back(1, c);
    }
    form.coach.TotalLine = form.coach.rowCountForActiveLesson = static_cast<std::int16_t>(rows.size());
  }
  // One judged key as the key press does it: store, colour, draw, advance.
  void typed(const std::string& ch, bool right) {
    // The character goes in at the current column, so this must come before SetState, which moves
    // x on.
    form.tables.typedChars[static_cast<std::size_t>(form.coach.x)] = ch;
    form.coach.InputMatch = right;
    form.coach.displayStudentInputX(form.lblFromStudent8);
    form.coach.SetState();
  }
  clsLessonCoach& coach = form.coach;
};

TEST_F(LessonRows, LessonRowDoublesAmpersandsAndKeepsSpaces) {
  lesson({"a &b"});
  coach.displayNewLesson(form.lblFromCoach7);
  EXPECT_EQ(captions(form.lblFromCoach7, 0, 5), "[a][ ][&&][b][]");
  EXPECT_EQ(shownText(form.lblFromCoach7.cell(2).caption), "&");
  EXPECT_EQ(form.lblFromCoach7.cell(1).backColour, colours::darkGreen);
}

TEST_F(LessonRows, TypedRowAfterThreeKeysOfFive) {
  lesson({"abcde"});
  typed("a", true);
  typed("b", true);
  typed("&", false);
  const Board& b = form.lblFromStudent8;
  EXPECT_EQ(captions(b, 0, 4), "[a][b][&&][]");
  const Colour back[] = {colours::green, colours::green, colours::deepPink, colours::lightGreen};
  // A cell gets its border when it becomes the next to type and keeps it once typed. Cell 0 was
  // never marked by an earlier key, so it has none.
  const bool border[] = {false, true, true, true};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.cell(i).backColour, back[i]) << i;
    EXPECT_EQ(b.cell(i).border, border[i]) << i;
  }
  for (int i = 4; i < 41; ++i) {
    EXPECT_EQ(b.cell(i).backColour, colours::grey) << i;
    EXPECT_FALSE(b.cell(i).border) << i;
  }
}

TEST_F(LessonRows, LastCharacterOfARowMarksNoCell) {
  // The second row keeps the end of "x" from being the end of the lesson as well.
  lesson({"x", "ab"});
  typed("x", true);
  EXPECT_EQ(form.lblFromStudent8.cell(0).backColour, colours::green);
  EXPECT_EQ(form.lblFromStudent8.cell(1).backColour, colours::grey);
  EXPECT_FALSE(form.lblFromStudent8.cell(1).border);
}

TEST_F(LessonRows, ClearingBlanksBothRowsForAShorterRow) {
  lesson({"abcdef", "gh"});
  coach.displayNewLesson(form.lblFromCoach7);
  // Six keys fill the six columns, wrong ones included, so the last one moves the coach on to
  // "gh".
  for (int i = 0; i < 6; ++i) typed("z", false);
  // A new row writes only its own cells; without this clear, "cdef" would still stand behind "gh".
  coach.clearDisplayFromCoach(form.lblFromCoach7);
  coach.clearDisplayFromStudent(form.lblFromStudent8);
  coach.displayNewLesson(form.lblFromCoach7);
  EXPECT_EQ(captions(form.lblFromCoach7, 0, 4), "[g][h][ ][ ]");
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(form.lblFromCoach7.cell(i).backColour, colours::darkGreen);
    EXPECT_EQ(form.lblFromStudent8.cell(i).caption, " ");
    EXPECT_EQ(form.lblFromStudent8.cell(i).backColour, colours::grey);
    EXPECT_FALSE(form.lblFromStudent8.cell(i).border);
  }
}

}  // namespace
}  // namespace keyloft
