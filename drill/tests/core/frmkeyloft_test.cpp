#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "drillrules.h"
#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "lessonfolder.h"

namespace keyloft {
namespace {

using drilltest::FakePlatform;
using TempDir = suitetest::ScratchFolder;

using suitetest::crlfLines;

// The guide line of every code names its character, so a test can tell
// which guide a board shows.
std::string guideFile() {
  std::string s;
  for (int code = 0; code < 256; ++code) {
    const bool printable = code >= 33 && code < 127;
    s += printable ? std::string("key ") + static_cast<char>(code) + "\r\n" : std::string("\r\n");
  }
  return s;
}

std::string text(const Board& b, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += b.cell(i).caption;
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void writeLessonFolder(const TempDir& dir, const std::vector<std::string>& lesson,
                       const std::vector<std::string>& flash = {"f0", "f1", "f2", "f3", "f4", "f5", "f6"},
                       const std::vector<std::string>& ending = {"e0", "e1"}) {
  suitetest::LessonFiles({.title = "Old title\r\nHome Row Drill\r\n",
                          .guides = guideFile(),
                          .lesson = crlfLines(lesson),
                          .flash = crlfLines(flash),
                          .ending = crlfLines(ending)})
      .writeTo(dir.path());
}

int vk(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 186;  // any punctuation key outside the filter
}

void tap(frmKeyloft& form, int keyCode, int shift, int code) {
  form.keyDown(keyCode, shift);
  form.keyPress(code);
  form.textBox2KeyUp(keyCode, shift);
}

// A tokenised key script: "a" taps a key (down, press, release); "+a"
// presses without release; "^" releases; "_" taps Space; "<name>" is a
// special key below.
void runKeys(frmKeyloft& form, const std::string& script) {
  std::istringstream in(script);
  std::string tok;
  while (in >> tok) {
    if (tok == "^") {
      form.textBox2KeyUp(0, 0);
    } else if (tok == "<esc>") {
      tap(form, 27, 0, 27);
    } else if (tok == "<S-space>") {
      tap(form, 32, 1, 32);
    } else if (tok == "<bs>") {
      tap(form, 8, 0, 8);
    } else if (tok == "<tab>") {
      tap(form, 9, 0, 9);
    } else if (tok == "<enter>") {
      tap(form, 13, 0, 13);
    } else if (tok == "<caps>") {
      form.keyDown(20, 0);  // Caps Lock makes no key press
      form.textBox2KeyUp(20, 0);
    } else if (tok == "<left>") {
      form.keyDown(37, 0);
      form.textBox2KeyUp(37, 0);
    } else if (tok == "<euro>") {
      tap(form, 186, 0, 0x80);
    } else if (tok == "<foreign>") {
      tap(form, 186, 0, -1);
    } else if (tok == "+<foreign>") {
      form.keyDown(186, 0);
      form.keyPress(-1);
    } else if (tok[0] == '+' && tok.size() == 2) {
      form.keyDown(vk(tok[1]), 0);
      form.keyPress(static_cast<unsigned char>(tok[1]));
    } else if (tok == "_") {
      tap(form, 32, 0, ' ');
    } else {
      ASSERT_EQ(tok.size(), 1u) << tok;
      tap(form, vk(tok[0]), 0, static_cast<unsigned char>(tok[0]));
    }
  }
}

class Drill : public ::testing::Test {
 protected:
  void writeFolder(const std::vector<std::string>& lesson) { writeLessonFolder(dir, lesson); }
  bool start(const std::vector<std::string>& lesson) {
    writeFolder(lesson);
    return startHere();
  }
  bool startHere() {
    form.create();
    return form.load(dir.path());
  }
  void keys(const std::string& script) { runKeys(form, script); }

  std::string score() const { return trimmed(text(form.lblMessage1, 70)); }
  std::string message() const { return trimmed(text(form.lblMessage0, 70)); }

  TempDir dir;
  FakePlatform platform;
  frmKeyloft form{platform};
};

TEST_F(Drill, StartUpLook) {
  ASSERT_TRUE(start({"asdf jkl;", "next"}));
  EXPECT_EQ(form.textBox2, (Rect{483, 130, 17, 25}));
  EXPECT_EQ(platform.capsReleases, 1);
  EXPECT_EQ(platform.topmost, std::vector<bool>{true});
  EXPECT_EQ(form.caption, "Home Row Drill");
  EXPECT_EQ(form.lblTimeCaption, "0 : 0 : 0");
  EXPECT_EQ(platform.beeps, (std::vector<std::pair<int, int>>{{4000, 20}}));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.endRequests.empty());
  EXPECT_EQ(form.coach.textFileName7, dir.path() / "tt" / "guideX1.txt");

  for (const Cell& c : form.lblMessage0.cells()) {
    EXPECT_EQ(c.caption, " ");
    EXPECT_EQ(c.backColour, colours::yellow);
  }
  EXPECT_EQ(text(form.lblFromCoach7, 9), "asdf jkl;");
  EXPECT_EQ(form.lblFromCoach7.cell(9).caption, "");
  for (const Cell& c : form.lblFromStudent8.cells()) {
    EXPECT_EQ(c.caption, "");
    EXPECT_EQ(c.backColour, colours::grey);
    EXPECT_FALSE(c.border);
  }
  EXPECT_EQ(text(form.lblMessage1, 41), "click in the box below to begin typing...");
  EXPECT_EQ(text(form.lblMessage1, 70), "click in the box below to begin typing...");  // 29 empty cells

  EXPECT_TRUE(form.coach.KB_ActiveFlag);
  EXPECT_TRUE(form.Timer1.running);
  EXPECT_FALSE(form.Timer2.running);
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_EQ(form.tables.flashLines.size(), 7u);
  EXPECT_EQ(form.tables.endingFlashLines.size(), 2u);
}

TEST_F(Drill, SecondCopyEndsQuietly) {
  writeFolder({"abc"});
  platform.otherCopy = true;
  EXPECT_FALSE(startHere());
  EXPECT_EQ(platform.capsReleases, 1);
  EXPECT_TRUE(platform.beeps.empty());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.topmost.empty());
  EXPECT_EQ(platform.endRequests, std::vector<int>{0});
  EXPECT_EQ(form.caption, "My Keyloft");
  EXPECT_FALSE(form.coach.KB_ActiveFlag);
}

// Every refusal of the load: one box with its text, icon and title, then an
// end with a non-zero status, and the drill never opens.
TEST_F(Drill, RefusedStartUps) {
  const struct {
    const char* name;
    std::string file;
    std::optional<std::string> bytes;  // nothing: no such file; "/": a folder in its place
    std::string text;                  // PATH stands for the file's full path
    MessageIcon icon;
    bool beeped;
  } cases[] = {
      {"long line", "ex.txt", std::string(40, 'a'),
       "KL does not allow more than 39 charecters in a line.\r Correct it than start. ", MessageIcon::Stop,
       true},
      {"too many lines", "ex.txt", suitetest::lines(102, "a"),
       "KL does not allow more than 101 line in a lesson.\r Correct it than start. ", MessageIcon::Stop,
       true},
      {"empty line", "ex.txt", "a\r\n\r\nb\r\n", "KL Does Not Allow Empty Line", MessageIcon::None, true},
      {"no lines", "ex.txt", "",
       "KL does not allow a lesson without lines.\r Write at least one row, then start. ", MessageIcon::Stop,
       true},
      {"title missing", "Title1.txt", std::nullopt, "Cannot open the title file PATH: it does not exist.",
       MessageIcon::Stop, false},
      {"guide is a folder", "guideX1.txt", "/",
       "Cannot open the guide file PATH: it cannot be read (it is a folder).", MessageIcon::Stop, false},
      {"lesson missing", "ex.txt", std::nullopt, "Cannot open the lesson file PATH: it does not exist.",
       MessageIcon::Stop, true},
      {"flash missing", "Flash.txt", std::nullopt, "Cannot open the flash file PATH: it does not exist.",
       MessageIcon::Stop, true},
      {"ending flash missing", "EndingFlash.txt", std::nullopt,
       "Cannot open the ending flash file PATH: it does not exist.", MessageIcon::Stop, true},
  };
  for (const auto& c : cases) {
    TempDir fresh;
    FakePlatform p;
    frmKeyloft f{p};
    writeLessonFolder(fresh, {"abc"});
    const auto file = fresh.path() / "tt" / c.file;
    std::filesystem::remove(file);
    if (c.bytes == "/")
      std::filesystem::create_directories(file);
    else if (c.bytes)
      fresh.write("tt/" + c.file, *c.bytes);
    f.create();
    EXPECT_FALSE(f.load(fresh.path())) << c.name;
    ASSERT_EQ(p.messages.size(), 1u) << c.name;
    std::string expected = c.text;
    if (const auto at = expected.find("PATH"); at != std::string::npos)
      expected.replace(at, 4, file.string());
    EXPECT_EQ(p.messages[0].text, expected) << c.name;
    EXPECT_EQ(p.messages[0].icon, c.icon) << c.name;
    EXPECT_EQ(p.messages[0].title, "prjKeyloft") << c.name;
    EXPECT_EQ(p.endRequests, std::vector<int>{1}) << c.name;
    EXPECT_EQ(p.beeps.empty(), !c.beeped) << c.name;
    EXPECT_FALSE(f.Timer1.running) << c.name;
    EXPECT_FALSE(f.coach.KB_ActiveFlag) << c.name;
  }
}

// Which keys are judged, and where the cursor and the counts stand after them.
TEST_F(Drill, KeySequences) {
  const struct {
    const char* name;
    std::vector<std::string> lesson;
    std::string script;
    int right, wrong, row, x;
  } cases[] = {
      {"plain row", {"hello", "x"}, "h e l l o", 5, 0, 1, 0},
      {"held key later in a row", {"hello", "x"}, "h +e +e +e", 2, 0, 0, 2},
      {"double letter with release", {"hello", "x"}, "h e +l ^ +l", 4, 0, 0, 4},
      {"double letter without release", {"hello", "x"}, "h e +l +l", 3, 0, 0, 3},
      {"overlapping keys", {"hello", "x"}, "+h +e ^ ^", 2, 0, 0, 2},
      {"held key across a row end", {"ab", "bbc"}, "a +b +b +b", 3, 0, 1, 1},
      {"held key over a one-character row", {"a", "ab"}, "+a +a +a", 2, 0, 1, 1},
      {"shift space is not judged", {"a b"}, "a <S-space> _", 2, 0, 0, 2},
      {"esc is not judged", {"ab", "x"}, "<esc> a", 1, 0, 0, 1},
      {"backspace tab enter ignored", {"ab", "x"}, "a <bs> <tab> <enter> b", 2, 0, 1, 0},
      {"caps lock is blocked", {"ab", "x"}, "<caps> a", 1, 0, 0, 1},
      {"arrow then letter", {"ab", "x"}, "<left> a", 1, 0, 0, 1},
      {"case matters", {"Ab", "x"}, "a b", 1, 1, 1, 0},
      {"wrong key advances", {"abc", "x"}, "x y c", 1, 2, 1, 0},
      {"code page byte", {"\x80\x80", "x"}, "<euro> <euro>", 2, 0, 1, 0},
      {"outside the code page", {"??", "x"}, "<foreign> <foreign>", 0, 2, 1, 0},
      {"held key outside the code page", {"???", "x"}, "? +<foreign> +<foreign>", 1, 1, 0, 2},
  };
  for (const auto& c : cases) {
    TempDir fresh;
    FakePlatform p;
    frmKeyloft f{p};
    writeLessonFolder(fresh, c.lesson);
    f.create();
    ASSERT_TRUE(f.load(fresh.path())) << c.name;
    runKeys(f, c.script);
    EXPECT_EQ(f.coach.Counter_2, c.right) << c.name;
    EXPECT_EQ(f.coach.Counter_1, c.wrong) << c.name;
    EXPECT_EQ(f.coach.activeRow, c.row) << c.name;
    EXPECT_EQ(f.coach.x, c.x) << c.name;
  }
}

TEST_F(Drill, CapsLockKeyCancelsItsToggle) {
  ASSERT_TRUE(start({"ab"}));
  keys("<caps>");
  EXPECT_EQ(platform.capsToggleClears, 1);
  EXPECT_TRUE(form.keyBlocked);
  keys("a");
  EXPECT_FALSE(form.keyBlocked);
}

TEST(KeyDownFilter, BlocksTheListedKeysOnly) {
  const struct {
    int key, shift;
    bool blocked;
  } cases[] = {
      {32, 1, true},  {32, 0, false}, {32, 2, false}, {32, 3, false}, {82, 6, true},
      {82, 7, false}, {82, 0, false}, {37, 0, true},  {40, 4, true},  {27, 1, true},
      {17, 2, true},  {112, 0, true}, {20, 0, true},  {65, 1, false}, {113, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isFilteredKey(c.key, c.shift), c.blocked) << c.key << "/" << c.shift;
}

TEST_F(Drill, TypedRowShowsForeignCharacterAsQuestionMark) {
  ASSERT_TRUE(start({"?b"}));
  keys("<foreign>");
  EXPECT_EQ(form.lblFromStudent8.cell(0).caption, "?");
  EXPECT_EQ(form.lblFromStudent8.cell(0).backColour, colours::deepPink);
}

TEST_F(Drill, GuideForTheNextCharacter) {
  ASSERT_TRUE(start({"ab", "cd"}));
  keys("a");
  EXPECT_EQ(message(), "key b");
  keys("b");  // row done: the guide of the new row's first character
  EXPECT_EQ(message(), "key c");
  EXPECT_EQ(text(form.lblFromCoach7, 3), "cd ");
}

TEST_F(Drill, MissingGuideLeavesTheBoardBlank) {
  writeFolder({"ab"});
  dir.write("tt/guideX1.txt", "only\r\nthree\r\nlines\r\n");
  ASSERT_TRUE(startHere());
  form.timer1Tick();
  EXPECT_EQ(message(), "f0");
  keys("a");
  EXPECT_EQ(message(), "");
}

struct ScoreCase {
  int right, wrong;
  const char* line;
};

TEST(ScoreLine, RoundsHalfToEvenOnTheDoubleValue) {
  const ScoreCase cases[] = {
      {1, 7, "Your Score: 12% correct  (1 Right / 7 Wrong)"},
      {3, 5, "Your Score: 38% correct  (3 Right / 5 Wrong)"},
      {5, 3, "Your Score: 62% correct  (5 Right / 3 Wrong)"},
      {7, 1, "Your Score: 88% correct  (7 Right / 1 Wrong)"},
      {1, 2, "Your Score: 33% correct  (1 Right / 2 Wrong)"},
      {23, 17, "Your Score: 57% correct  (23 Right / 17 Wrong)"},
      {1, 0, "Your Score: 100% correct  (1 Right / 0 Wrong)"},
      {0, 3, "Your Score: 0% correct  (0 Right / 3 Wrong)"},
      {0, 0, "Your Score: 0% correct  (0 Right / 0 Wrong)"},
      {3939, 0, "Your Score: 100% correct  (3939 Right / 0 Wrong)"},
  };
  for (const auto& c : cases) EXPECT_EQ(scoreLine(c.right, c.wrong), c.line);
}

TEST_F(Drill, ScoreLineRedrawsAndLeavesNoTail) {
  ASSERT_TRUE(start({"abc"}));
  keys("<bs>");
  EXPECT_EQ(score(), "click in the box below to begin typing...");
  keys("<esc>");
  EXPECT_EQ(score(), "Your Score: 0% correct  (0 Right / 0 Wrong)");
  keys("a");
  EXPECT_EQ(score(), "Your Score: 100% correct  (1 Right / 0 Wrong)");
  keys("x");
  EXPECT_EQ(text(form.lblMessage1, 45), "Your Score: 50% correct  (1 Right / 1 Wrong) ");
}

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
  EXPECT_EQ(platform.beeps.size(), 2u);

  const char* shown[] = {"e0", "e1", "e0", "e1"};
  for (const char* s : shown) {
    form.timer2Tick();
    EXPECT_EQ(message(), s);
  }
}

TEST_F(Drill, OneCharacterRows) {
  ASSERT_TRUE(start({"ab", "c", "de"}));
  keys("a b c");
  // The row done by its first key is not counted: the strip lags by it.
  EXPECT_EQ(form.rowsDone, 1);
  EXPECT_DOUBLE_EQ(form.lblProgressWidth, 4455.0 / 3);
  EXPECT_EQ(text(form.lblFromCoach7, 2), "de");
  EXPECT_EQ(form.coach.activeRow, 2);
}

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
  keys("<bs>");
  EXPECT_FALSE(form.Timer3.running);
  keys("a");
  EXPECT_TRUE(form.Timer3.running);
  form.timer3Tick();
  form.timer3Tick();
  EXPECT_EQ(form.lblTimeCaption, "0 : 0 : 2");

  const int focus = platform.focusRequests;
  form.cmdPauseClick();
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_EQ(platform.focusRequests, focus + 1);
  form.cmdPauseClick();
  EXPECT_FALSE(form.Timer3.running);

  // A dropped repeat still starts the watch again.
  keys("+b");
  form.textBox2LostFocus();
  EXPECT_FALSE(form.Timer3.running);
  keys("+b");
  EXPECT_EQ(form.coach.Counter_2, 2);
  EXPECT_TRUE(form.Timer3.running);
  form.timer3Tick();
  EXPECT_EQ(form.lblTimeCaption, "0 : 0 : 3");
}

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
    writeLessonFolder(fresh, {"ab"}, c.lines, c.lines);
    f.create();
    ASSERT_TRUE(f.load(fresh.path()));
    for (const auto& s : c.shown) {
      f.timer1Tick();
      EXPECT_EQ(trimmed(text(f.lblMessage0, 70)), s) << c.name;
    }
    for (std::size_t k = 0; k < c.shown.size() && k < 2; ++k) {
      f.timer2Tick();
      EXPECT_EQ(trimmed(text(f.lblMessage0, 70)), k < c.lines.size() ? c.lines[k] : "") << c.name;
    }
  }
}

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
  const auto lineBreak = box.text.find("\r\n");
  ASSERT_NE(lineBreak, std::string::npos);
  EXPECT_EQ(box.text.substr(0, lineBreak), "Keyloft v.2008");
  EXPECT_EQ(box.text.find_first_of("\r\n", lineBreak + 2), std::string::npos);
  EXPECT_GT(box.text.size(), lineBreak + 2);

  form.activate();
  form.mpNotification();
  EXPECT_EQ(platform.focusRequests, 2);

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
  for (int b = 0; b < 4; ++b) boards[b]->setListener([&reported, b](int i) { reported.insert({b, i}); });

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
    std::vector<std::vector<Cell>> before;
    for (const Board* b : boards) before.push_back(b->cells());
    reported.clear();
    step.act();
    std::set<std::pair<int, int>> differ;
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < boards[b]->size(); ++i)
        if (!sameLook(before[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)], boards[b]->cell(i)))
          differ.insert({b, i});
    EXPECT_EQ(reported, differ) << step.name;
  }
  EXPECT_EQ(message(), "e1");
  EXPECT_EQ(score(), "Your Score: 88% correct  (7 Right / 1 Wrong)");
}

}  // namespace
}  // namespace keyloft
