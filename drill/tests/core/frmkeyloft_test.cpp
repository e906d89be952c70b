// The drill form at start-up and on keys: what the boards show, what is
// judged, the guide and the score line.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "drillfixture.h"

namespace keyloft {
namespace {

using namespace drilltest;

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

  // The flash board is filled with spaces until the first tick of Timer1 puts a line there.
  for (const Cell& c : form.lblMessage0.cells()) {
    EXPECT_EQ(c.caption, " ");
    EXPECT_EQ(c.backColour, colours::yellow);
  }
  EXPECT_EQ(text(form.lblFromCoach7, 9), "asdf jkl;");
  // A cell past the end of the first row holds an empty string, not a space.
  EXPECT_EQ(form.lblFromCoach7.cell(9).caption, "");
  for (const Cell& c : form.lblFromStudent8.cells()) {
    EXPECT_EQ(c.caption, "");
    EXPECT_EQ(c.backColour, colours::grey);
    EXPECT_FALSE(c.border);
  }
  EXPECT_EQ(text(form.lblMessage1, 41), "click in the box below to begin typing...");
  // Reading all 70 cells gives the same 41 characters, because an empty cell adds nothing to the
  // text.
  EXPECT_EQ(text(form.lblMessage1, 70), "click in the box below to begin typing...");  // 29 empty cells

  EXPECT_TRUE(form.coach.KB_ActiveFlag);
  EXPECT_TRUE(form.Timer1.running);
  EXPECT_FALSE(form.Timer2.running);
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_EQ(form.tables.flashLines.size(), 5u) << "the cycle shows five; the rest is not kept";
  EXPECT_EQ(form.tables.endingFlashLines.size(), 2u);
}

// A second copy releases Caps Lock and then ends with status 0, before the beep, the topmost
// request and the title, so the caption is still the one from before the load. A refused load
// differs: it shows a box and ends with status 1.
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
    // Tells how far the load got. Title and guide are opened before the start-up beep, so their
    // refusals are silent; lesson and flash files come after it.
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
    // Each case starts from a complete, valid folder and spoils a single file, so the box can only
    // be about that file.
    writeLessonFolder(fresh, {"abc"});
    const auto file = fresh.path() / "tt" / c.file;
    std::filesystem::remove(file);
    // An empty optional never equals "/", and it fails the second test as well, so the file just
    // stays removed. An empty string is a value and writes a file of no bytes, as the "no lines"
    // case needs.
    if (c.bytes == "/")
      std::filesystem::create_directories(file);
    else if (c.bytes)
      fresh.write("tt/" + c.file, *c.bytes);
    f.create();
    EXPECT_FALSE(f.load(files::fromPath(fresh.path()))) << c.name;
    ASSERT_EQ(p.messages.size(), 1u) << c.name;
    // Only the texts about files that cannot be opened contain PATH; the others are compared as
    // they stand.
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
  // In the scripts + presses a key without letting go and ^ releases. A repeat of a held key is
  // dropped, except as the first key of a row: in "a +b +b +b" the first b ends row 0, the second
  // is judged at the start of row 1, and the third is dropped, giving 3 right at x 1.
  const struct {
    const char* name;
    std::vector<std::string> lesson;
    std::string script;
    // row and x count from 0 and name the next position to type, so a finished row shows as the
    // next row with x 0.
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
    ASSERT_TRUE(f.load(files::fromPath(fresh.path()))) << c.name;
    runKeys(f, c.script);
    // Counter_2 holds the right keys and Counter_1 the wrong ones.
    EXPECT_EQ(f.coach.Counter_2, c.right) << c.name;
    EXPECT_EQ(f.coach.Counter_1, c.wrong) << c.name;
    EXPECT_EQ(f.coach.activeRow, c.row) << c.name;
    EXPECT_EQ(f.coach.x, c.x) << c.name;
  }
}

// The block set by one key lasts until the next key goes down, which is why keyBlocked is still
// true after Caps Lock and clears with a.
TEST_F(Drill, CapsLockKeyCancelsItsToggle) {
  ASSERT_TRUE(start({"ab"}));
  keys("<caps>");
  EXPECT_EQ(platform.capsToggleClears, 1);
  EXPECT_TRUE(form.keyBlocked);
  keys("a");
  EXPECT_FALSE(form.keyBlocked);
}

// The shift value is compared as a whole, not bit by bit: 32 is blocked with 1 but not with 3, and
// 82 with 6 but not with 7. Other keys, such as 27 or 40, are blocked here with a shift value as
// well.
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

// The lesson really asks for a question mark here. The foreign character is drawn as one but still
// counts as wrong, hence the pink cell: the judging uses the key itself, not its substitute on the
// board.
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
  // The third cell now holds a space, where at start-up a cell past the row was empty.
  EXPECT_EQ(text(form.lblFromCoach7, 3), "cd ");
}

// With a guide file of three lines there is none for b. The board must then go blank, since
// keeping f0 would leave a flash line standing where a guide belongs.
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
  // Backspace leaves the score board alone, while Esc, though not judged either, draws the score
  // line over the hint.
  keys("<bs>");
  EXPECT_EQ(score(), "click in the box below to begin typing...");
  keys("<esc>");
  EXPECT_EQ(score(), "Your Score: 0% correct  (0 Right / 0 Wrong)");
  keys("a");
  EXPECT_EQ(score(), "Your Score: 100% correct  (1 Right / 0 Wrong)");
  keys("x");
  // The 100% line has 45 characters and this one 44, so cell 45 must have been overwritten with a
  // space; otherwise the old closing bracket would remain.
  EXPECT_EQ(text(form.lblMessage1, 45), "Your Score: 50% correct  (1 Right / 1 Wrong) ");
}

}  // namespace
}  // namespace keyloft
