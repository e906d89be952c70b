/*
 * Drives whole lessons through the form on a fake platform and compares the report box it puts up,
 * then checks figures and character names by calling lessonReport and reportCharacterName
 * directly. A typed case writes a lesson folder, creates the form, loads the folder, plays a
 * script of keys and seconds, and reads the box from platform.messages. The wrong keys counted by
 * the coach and the tally in form.misses must agree.
 */
#include "lessonreport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "keyscript.h"
#include "lessonfolder.h"
#include "paths.h"

namespace keyloft {
namespace {

using suitetest::FakePlatform;
using suitetest::runKeys;
using suitetest::ticks;
using TempDir = suitetest::ScratchFolder;

// The last line of the title file is the title, so the lesson is called Report Drill. The guides,
// flash lines and endings are filler that no report here shows.
void writeLessonFolder(const TempDir& dir, const std::vector<std::string>& lesson) {
  suitetest::LessonFiles({.title = "Old title\r\nReport Drill\r\n",
                          .guides = suitetest::lines(321, "guide"),
                          .lesson = suitetest::crlfLines(lesson),
                          .flash = suitetest::lines(5, "flash"),
                          .ending = suitetest::lines(2, "ending")})
      .writeTo(dir.path());
}

// Typed lessons and the whole report they give.
TEST(LessonReport, TypedLessons) {
  // In a script each | lets one second pass, _ types a space, <foreign> an unsupported character,
  // and +x is x repeated by a held key. The clean lesson has six | and eight keys, so 8 x 60 / 6
  // is 80 characters a minute, and at five characters a word 16.0 words.
  const struct {
    const char* name;
    std::vector<std::string> lesson;
    std::string script;
    std::string report;
  } cases[] = {
      {"nothing typed",
       {"ab"},
       "",
       "Time typed: 0 : 0 : 0\nKeys judged: 0\nRight: 0\nWrong: 0\nAccuracy: no keys judged yet\n"
       "Speed: no time counted yet\nNo characters missed."},
      {"clean lesson",
       {"asdf", "jkl;"},
       "a s d f | | | j k l ; | | |",
       "Time typed: 0 : 0 : 6\nKeys judged: 8\nRight: 8\nWrong: 0\nAccuracy: 100%\n"
       "Speed: 80 characters per minute, 16.0 words per minute\nNo characters missed."},
      {"keys within the first second",
       {"abc"},
       "a x",
       "Time typed: 0 : 0 : 0\nKeys judged: 2\nRight: 1\nWrong: 1\nAccuracy: 50%\n"
       "Speed: no time counted yet\nCharacters missed most:\nb: typed x 1 time"},
      // t and e tie at four misses: the lower byte leads. e's two substitutes
      // tie as well: q before w. b, missed once, is the fourth and not shown.
      {"three missed most",
       {"tttt", "eeee", "aabb"},
       "r r r y" + ticks(60) + "w q w q s x n b",
       "Time typed: 0 : 1 : 0\nKeys judged: 12\nRight: 1\nWrong: 11\nAccuracy: 8%\n"
       "Speed: 12 characters per minute, 2.4 words per minute\nCharacters missed most:\n"
       "e: typed q 2 times (missed 4 times)\nt: typed r 3 times (missed 4 times)\n"
       "a: typed s 1 time (missed 2 times)"},
      {"invisible and foreign characters",
       {"a b", "\t?"},
       "a x <foreign> _ | <foreign>",
       "Time typed: 0 : 0 : 1\nKeys judged: 5\nRight: 1\nWrong: 4\nAccuracy: 20%\n"
       "Speed: 300 characters per minute, 60.0 words per minute\nCharacters missed most:\n"
       "tab: typed space 1 time\nspace: typed x 1 time\n?: typed an unsupported character 1 time"},
      {"code-page characters",
       {"\x80\xA0\xE9"},
       "e _ | | \x12",
       "Time typed: 0 : 0 : 2\nKeys judged: 3\nRight: 0\nWrong: 3\nAccuracy: 0%\n"
       "Speed: 90 characters per minute, 18.0 words per minute\nCharacters missed most:\n"
       "\xE2\x82\xAC: typed e 1 time\nno-break space: typed space 1 time\n\xC3\xA9: typed Ctrl+R 1 time"},
      {"held wrong key counts once",
       {"hello"},
       "h +x +x +x |",
       "Time typed: 0 : 0 : 1\nKeys judged: 2\nRight: 1\nWrong: 1\nAccuracy: 50%\n"
       "Speed: 120 characters per minute, 24.0 words per minute\nCharacters missed most:\ne: typed x 1 time"},
      {"keys after the end",
       {"ab"},
       "a | x y z b",
       "Time typed: 0 : 0 : 1\nKeys judged: 2\nRight: 1\nWrong: 1\nAccuracy: 50%\n"
       "Speed: 120 characters per minute, 24.0 words per minute\nCharacters missed most:\nb: typed x 1 time"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    FakePlatform platform;
    frmKeyloft form{platform};
    writeLessonFolder(dir, c.lesson);
    form.create();
    ASSERT_TRUE(form.load(files::fromPath(dir.path()))) << c.name;
    runKeys(form, c.script);
    form.mnuLessonReportClick();
    ASSERT_EQ(platform.messages.size(), 1u) << c.name;
    EXPECT_EQ(platform.messages[0].text, c.report) << c.name;

    // The report names at most three characters, so a miss lost from the tally could go unseen in
    // the text. In the case "three missed most" 4 + 4 + 2 + 1 gives the 11 wrong keys.
    int tallied = 0;
    for (const auto& m : form.misses.misses()) tallied += m.count;
    EXPECT_EQ(tallied, form.coach.Counter_1) << c.name;
  }
}

// Accuracy rounds as the score line does; speeds round half up, words to a tenth.
TEST(LessonReport, Figures) {
  // 1 of 8, 3 of 8 and 23 of 40 are 12.5, 37.5 and 57.5 percent and must give 12, 38 and 57, so
  // rounding halves just up or just down does not fit. Words come from the unrounded speed: one
  // key in 8 seconds is 7.5 characters, shown as 8, and 7.5 / 5 gives 1.5, not 1.6.
  const struct {
    int right, wrong, h, m, s;
    const char* lines;
  } cases[] = {
      {1, 7, 0, 0, 7, "Accuracy: 12%\nSpeed: 69 characters per minute, 13.7 words per minute\n"},
      {3, 5, 0, 0, 40, "Accuracy: 38%\nSpeed: 12 characters per minute, 2.4 words per minute\n"},
      {23, 17, 0, 0, 40, "Accuracy: 57%\nSpeed: 60 characters per minute, 12.0 words per minute\n"},
      {1, 0, 0, 0, 8, "Accuracy: 100%\nSpeed: 8 characters per minute, 1.5 words per minute\n"},
      {5, 0, 0, 2, 30, "Accuracy: 100%\nSpeed: 2 characters per minute, 0.4 words per minute\n"},
      {3939, 0, 255, 59, 59, "Accuracy: 100%\nSpeed: 0 characters per minute, 0.1 words per minute\n"},
  };
  for (const auto& c : cases) {
    // The null passes no tally, so the report ends with no characters missed even where wrong is
    // above zero.
    const std::string report = lessonReport({c.right, c.wrong, c.h, c.m, c.s, nullptr});
    EXPECT_THAT(report, ::testing::HasSubstr(c.lines)) << c.right << "/" << c.wrong;
    EXPECT_THAT(report, ::testing::EndsWith("No characters missed."));
  }
}

TEST(LessonReport, CharacterNames) {
  // Codes 1 to 26 are named after the letter 64 above, so 1 is Ctrl+A, but tab, code 9, has a name
  // of its own. 0x81 and 0x9D have no character in Windows-1252 and show as codes; 0x9F is Ÿ there
  // and comes out in UTF-8.
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {' ', "space"},
      {'\t', "tab"},
      {0xA0, "no-break space"},
      {0xAD, "soft hyphen"},
      {1, "Ctrl+A"},
      {26, "Ctrl+Z"},
      {0, "U+0000"},
      {27, "U+001B"},
      {127, "U+007F"},
      {0x81, "U+0081"},
      {0x9D, "U+009D"},
      {0x9F, "\xC5\xB8"},
      {'t', "t"},
      {0xFF, "\xC3\xBF"},
      {-1, "an unsupported character"},
  };
  for (const auto& c : cases) EXPECT_EQ(reportCharacterName(c.code), c.name) << c.code;
}

// The box reads the drill and leaves it as it was: counts, cursor, timers,
// cells and the focus.
TEST(LessonReport, MenuShowsTheBoxAndChangesNothing) {
  TempDir dir;
  FakePlatform platform;
  frmKeyloft form{platform};
  writeLessonFolder(dir, {"abc", "de"});
  form.create();
  ASSERT_TRUE(form.load(files::fromPath(dir.path())));
  runKeys(form, "a b | | x");
  // The listeners are set after the typing, so only changes from here on are counted.
  int changedCells = 0;
  for (Board* b : {&form.lblMessage0, &form.lblFromCoach7, &form.lblFromStudent8, &form.lblMessage1})
    b->setListener([&changedCells](int) { ++changedCells; });
  const auto focus = platform.focusRequests;
  const auto beeps = platform.beeps.size();
  const auto time = form.lblTimeCaption;

  // Opened twice, so that a report that changed the counts or the tally would show in the second
  // text.
  form.mnuLessonReportClick();
  form.mnuLessonReportClick();

  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].title, "prjKeyloft");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(platform.messages[1].text, platform.messages[0].text);
  EXPECT_THAT(platform.messages[0].text, ::testing::EndsWith("c: typed x 1 time"));
  EXPECT_EQ(changedCells, 0);
  EXPECT_EQ(platform.focusRequests, focus);
  EXPECT_EQ(platform.beeps.size(), beeps);
  EXPECT_TRUE(platform.endRequests.empty());
  EXPECT_EQ(form.lblTimeCaption, time);
  // a and b were right; the x typed for c was wrong but still ended the first row, so activeRow is
  // 1.
  EXPECT_EQ(form.coach.Counter_2, 2);
  EXPECT_EQ(form.coach.Counter_1, 1);
  EXPECT_EQ(form.coach.activeRow, 1);
  EXPECT_EQ(form.coach.x, 0);
  EXPECT_TRUE(form.coach.KB_ActiveFlag);
  EXPECT_TRUE(form.Timer3.running);
  EXPECT_FALSE(form.Timer1.running);

  // The drill goes on after the box.
  runKeys(form, "d e");
  // The four right keys are a, b, d and e; with the last one the lesson is over and the flag
  // drops.
  EXPECT_FALSE(form.coach.KB_ActiveFlag);
  EXPECT_EQ(form.coach.Counter_2, 4);
}

}  // namespace
}  // namespace keyloft
