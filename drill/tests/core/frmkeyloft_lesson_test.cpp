// The drill form through a lesson: the progress strip, row and lesson ends,
// the stopwatch, the flash cycles, the menus, and the cells it reports.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "drillfixture.h"

namespace keyloft {
namespace {

using namespace drilltest;

// Three rows share a full strip of 4455, so each finished row adds 1485. The last key is wrong on
// purpose: a lesson ends when its last position is typed, right or not, and the score is then 5 of
// 6, or 83%.
TEST_F(Drill, ProgressStripAndEndOfLesson) {
  ASSERT_TRUE(start({"ab", "cd", "ef"}));
  keys("a b");
  EXPECT_EQ(form.rowsDone, 1);
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 4455.0 / 3);
  keys("c d e");
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 2970.0);
  EXPECT_TRUE(form.Timer3.running);
  EXPECT_FALSE(form.Timer2.running);
  keys("x");

  EXPECT_FALSE(form.coach.KB_ActiveFlag);
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 4455.0);
  EXPECT_EQ(message(), "Choose Quit, and repeat the drill if necessary");
  EXPECT_EQ(platform.beeps.back(), (std::pair<int, int>{2000, 100}));
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_TRUE(form.Timer2.running);
  // At the end both rows are overwritten with spaces across all 41 cells, so nothing of the last
  // row stays readable. The captions are spaces here, not the empty strings the typed row starts
  // with.
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(form.lblFromCoach7.cell(i).caption, " ");
    EXPECT_EQ(form.lblFromCoach7.cell(i).backColour, colours::darkGreen);
    EXPECT_EQ(form.lblFromStudent8.cell(i).caption, " ");
    EXPECT_EQ(form.lblFromStudent8.cell(i).backColour, colours::grey);
  }
  EXPECT_EQ(score(), "Your Score: 83% correct  (5 Right / 1 Wrong)");

  // The drill stays closed: keys only redraw the unchanged score.
  keys("a b");
  EXPECT_EQ(form.coach.Counter_2, 5);
  EXPECT_FALSE(form.Timer3.running);
  // The two beeps are the one at start-up and the one at the lesson end, so neither the wrong key
  // nor the keys typed afterwards made a sound.
  EXPECT_EQ(platform.beeps.size(), 2u);

  // Timer2 goes round the two ending lines and starts with the first, whatever message the lesson
  // end left on the board.
  const char* shown[] = {"e0", "e1", "e0", "e1"};
  for (const char* s : shown) {
    form.timer2Tick();
    EXPECT_EQ(message(), s);
  }
}

// A row of one character is finished by the same key that begins it. After "a b c" the cursor is
// on the third row (activeRow 2, counted from 0) while rowsDone is 1.
TEST_F(Drill, OneCharacterRows) {
  ASSERT_TRUE(start({"ab", "c", "de"}));
  keys("a b c");
  // The row done by its first key is not counted: the strip lags by it.
  EXPECT_EQ(form.rowsDone, 1);
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 4455.0 / 3);
  EXPECT_EQ(text(form.lblFromCoach7, 2), "de");
  EXPECT_EQ(form.coach.activeRow, 2);
}

// The closing message and the beep are the same as after a longer last row, but the rest of the
// end state differs: Timer3 runs on, Timer2 is not started and the strip stays at 1 of 2 rows,
// 2227.5.
TEST_F(Drill, LessonEndingOnAOneCharacterRow) {
  ASSERT_TRUE(start({"ab", "c"}));
  keys("a b c");
  EXPECT_FALSE(form.coach.KB_ActiveFlag);
  EXPECT_EQ(message(), "Choose Quit, and repeat the drill if necessary");
  EXPECT_EQ(platform.beeps.back(), (std::pair<int, int>{2000, 100}));
  EXPECT_TRUE(form.Timer3.running);
  EXPECT_FALSE(form.Timer2.running);
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 4455.0 / 2);
  EXPECT_EQ(form.lblFromCoach7.cell(0).caption, " ");
}

TEST_F(Drill, StopwatchRunsFromTheFirstJudgedKeyAndPauses) {
  ASSERT_TRUE(start({"abcd"}));
  // Backspace is not judged, so it must not start the stopwatch; the first judged key does.
  keys("<bs>");
  EXPECT_FALSE(form.Timer3.running);
  keys("a");
  EXPECT_TRUE(form.Timer3.running);
  form.timer3Tick();
  form.timer3Tick();
  EXPECT_EQ(form.lblTimeCaption, "0 : 0 : 2");

  // The count is kept relative because earlier steps may have asked for focus too. Pause hands the
  // focus back to the typing box, so the next key reaches the drill.
  const int focus = platform.focusRequests;
  form.cmdPauseClick();
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_EQ(platform.focusRequests, focus + 1);
  // Pause is no toggle: a second click leaves the watch stopped, and only a key starts it again.
  form.cmdPauseClick();
  EXPECT_FALSE(form.Timer3.running);

  // A dropped repeat still starts the watch again.
  keys("+b");
  form.textBox2LostFocus();
  EXPECT_FALSE(form.Timer3.running);
  // The b is still held, so this press is a repeat and Counter_2 stays at 2 (a and b), yet the
  // watch restarts. The next tick shows 3 seconds, since stopping keeps the time already counted.
  keys("+b");
  EXPECT_EQ(form.coach.Counter_2, 2);
  EXPECT_TRUE(form.Timer3.running);
  form.timer3Tick();
  EXPECT_EQ(form.lblTimeCaption, "0 : 0 : 3");
}

// Each case sets the watch, ticks once and reads the caption. 0:59:59 carries through both places
// to 1:0:0. The hours are a byte, so 255:59:59 is the last time it can show, and a further tick
// leaves it there instead of wrapping to 0.
TEST_F(Drill, StopwatchRollsOverAndHoldsAtItsLimit) {
  const struct {
    int h, m, s;
    const char* after;
  } cases[] = {
      {0, 0, 8, "0 : 0 : 9"},       {0, 0, 59, "0 : 1 : 0"},        {0, 59, 59, "1 : 0 : 0"},
      {254, 59, 59, "255 : 0 : 0"}, {255, 59, 58, "255 : 59 : 59"}, {255, 59, 59, "255 : 59 : 59"},
  };
  for (const auto& c : cases) {
    form.watchHours = static_cast<std::uint8_t>(c.h);
    form.watchMinutes = static_cast<std::uint8_t>(c.m);
    form.watchSeconds = static_cast<std::uint8_t>(c.s);
    form.timer3Tick();
    EXPECT_EQ(form.lblTimeCaption, c.after);
  }
}

// The start-up cycle always has five places: a longer file is cut to its first five lines, and a
// shorter one shows blanks for the places it lacks before starting over. Two lines therefore give
// f0, f1, three blanks, then f0 again.
TEST_F(Drill, FlashCycles) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  } cases[] = {
      {"seven lines", {"f0", "f1", "f2", "f3", "f4", "f5", "f6"}, {"f0", "f1", "f2", "f3", "f4", "f0", "f1"}},
      {"two lines", {"f0", "f1"}, {"f0", "f1", "", "", "", "f0"}},
      {"empty file", {}, {"", ""}},
      {"empty line", {"f0", "", "f2", "f3", "f4"}, {"f0", "", "f2"}},
  };
  for (const auto& c : cases) {
    TempDir fresh;
    FakePlatform p;
    frmKeyloft f{p};
    // The same lines serve as flash and ending flash file, so one table row checks both cycles.
    writeLessonFolder(fresh, {"ab"}, c.lines, c.lines);
    f.create();
    ASSERT_TRUE(f.load(files::fromPath(fresh.path())));
    for (const auto& s : c.shown) {
      f.timer1Tick();
      EXPECT_EQ(trimmed(text(f.lblMessage0, 70)), s) << c.name;
    }
    // The ending cycle has only two places, so two ticks cover it; a line the file does not have
    // must show as blank.
    for (std::size_t k = 0; k < c.shown.size() && k < 2; ++k) {
      f.timer2Tick();
      EXPECT_EQ(trimmed(text(f.lblMessage0, 70)), k < c.lines.size() ? c.lines[k] : "") << c.name;
    }
  }
}

// Even a key that is not judged ends the start-up cycle. The line on show stays, because backspace
// brings up no guide to replace it.
TEST_F(Drill, FirstKeyEndsTheStartUpCycleAndKeepsItsLine) {
  ASSERT_TRUE(start({"ab"}));
  form.timer1Tick();
  form.timer1Tick();
  keys("<bs>");
  EXPECT_FALSE(form.Timer1.running);
  EXPECT_EQ(message(), "f1");
}

TEST_F(Drill, MenusFocusAndMusic) {
  ASSERT_TRUE(start({"ab"}));
  form.about();
  ASSERT_EQ(platform.messages.size(), 1u);
  const auto& box = platform.messages[0];
  EXPECT_EQ(box.title, "prjKeyloft");
  EXPECT_EQ(box.icon, MessageIcon::None);
  // The box must hold exactly two lines: the name and version, then a second line that is not
  // empty and has no further break. The wording of that second line is left open.
  const auto lineBreak = box.text.find("\r\n");
  ASSERT_NE(lineBreak, std::string::npos);
  EXPECT_EQ(box.text.substr(0, lineBreak), "Keyloft v.2008");
  EXPECT_EQ(box.text.find_first_of("\r\n", lineBreak + 2), std::string::npos);
  EXPECT_GT(box.text.size(), lineBreak + 2);

  form.activate();
  form.mpNotification();
  EXPECT_EQ(platform.focusRequests, 2);

  // A cancelled dialog must change nothing: no file is set and no focus is asked for, so the count
  // stays at the 2 from activate and mpNotification.
  form.image1Click();  // cancelled
  EXPECT_EQ(platform.dialogTitles, std::vector<std::string>{"Select media file"});
  EXPECT_TRUE(platform.urls.empty());
  EXPECT_EQ(platform.focusRequests, 2);

  platform.dialogAnswer = "/music/song.ogg";
  form.image1Click();
  EXPECT_EQ(platform.urls, std::vector<std::string>{"/music/song.ogg"});
  EXPECT_EQ(platform.plays, 1);
  EXPECT_EQ(platform.focusRequests, 3);

  // A long path is still a valid choice.
  const std::string longPath = "/" + std::string(300, 'p') + ".mp3";
  platform.dialogAnswer = longPath;
  form.image1Click();
  EXPECT_EQ(platform.urls.back(), longPath);
  EXPECT_EQ(platform.plays, 2);

  EXPECT_TRUE(platform.endRequests.empty());
  form.exitNow();
  EXPECT_EQ(platform.endRequests, std::vector<int>{0});
}

// Compares what the eye can see of two cells. A field added to Cell that changes its look belongs
// here too, or the report test below will not notice when it goes unreported.
bool sameLook(const Cell& a, const Cell& b) {
  return a.rect == b.rect && a.backColour == b.backColour && a.textColour == b.textColour &&
         a.font == b.font && a.border == b.border && a.visible == b.visible && a.caption == b.caption;
}

// The view repaints what the boards report after each handler: every cell
// that looks different must be reported, and one that ends as it began (a
// guide shown again, a character the next row has in the same place, a score
// line drawn again) must not be.
TEST_F(Drill, HandlersReportExactlyTheCellsThatLookDifferent) {
  ASSERT_TRUE(start({"aaab", "ab", "ba"}));
  Board* boards[] = {&form.lblMessage0, &form.lblFromCoach7, &form.lblFromStudent8, &form.lblMessage1};
  std::set<std::pair<int, int>> reported;
  // The listeners are set after start, so the first painting is not counted. b is captured by
  // value because each listener needs its own board number, and the set folds repeated reports of
  // one cell into one.
  for (int b = 0; b < 4; ++b) boards[b]->setListener([&reported, b](int i) { reported.insert({b, i}); });

  // The steps form one continuous lesson, so their order matters: each relies on the cursor, the
  // held key and the texts left by the ones before it.
  const struct {
    const char* name;
    std::function<void()> act;
  } steps[] = {
      {"start-up line", [&] { form.timer1Tick(); }},
      {"first key", [&] { keys("a"); }},
      {"same guide again", [&] { keys("a"); }},
      {"blocked key, same score", [&] { keys("<esc>"); }},
      {"held key", [&] { keys("+a"); }},
      {"its repeat", [&] { keys("+a"); }},
      {"release", [&] { keys("^"); }},
      {"wrong key ends the row", [&] { keys("x"); }},
      {"second row, first key", [&] { keys("a"); }},
      {"second row ends", [&] { keys("b"); }},
      {"third row, first key", [&] { keys("b"); }},
      {"lesson end", [&] { keys("a"); }},
      {"key after the end", [&] { keys("a"); }},
      {"ending line", [&] { form.timer2Tick(); }},
      {"second ending line", [&] { form.timer2Tick(); }},
  };
  for (const auto& step : steps) {
    // The boards are copied before the handler runs, so a cell that changes and changes back
    // within it counts as unchanged.
    std::vector<std::vector<Cell>> before;
    for (const Board* b : boards) before.push_back(b->cells());
    reported.clear();
    step.act();
    std::set<std::pair<int, int>> differ;
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < boards[b]->size(); ++i)
        if (!sameLook(before[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)], boards[b]->cell(i)))
          differ.insert({b, i});
    // Equality checks both directions: a missing report would leave a stale cell on screen, an
    // extra one would repaint for nothing.
    EXPECT_EQ(reported, differ) << step.name;
  }
  EXPECT_EQ(message(), "e1");
  // Of the eight judged keys only x was wrong; 7 of 8 is 87.5%, which rounds to the even 88.
  EXPECT_EQ(score(), "Your Score: 88% correct  (7 Right / 1 Wrong)");
}

}  // namespace
}  // namespace keyloft
