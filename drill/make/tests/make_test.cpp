// keyloft-make: every kind of text becomes a lesson folder that keyloft-check
// passes without an error or a warning and that the drill's own form loads;
// the practice lesson of weak keys; the command line's refusals.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>
#include <sstream>
#include <vector>

#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "historyfile.h"
#include "lessoncheck.h"
#include "lessonmaker.h"
#include "paths.h"
#include "runhistory.h"
#include "scratchfiles.h"
#include "scratchfolder.h"
#include "weakkeys.h"

namespace keyloft {
namespace {

namespace fs = std::filesystem;
using suitetest::FakePlatform;
using TempDir = suitetest::ScratchFolder;

// With the default chunk the whole text goes in as one piece: adding npos to 0 puts `at` past any
// size and ends the loop. An empty text feeds nothing and goes straight to `finish`.
LessonDraft make(std::string_view text, std::size_t chunk = std::string::npos) {
  LessonMaker maker;
  for (std::size_t at = 0; at < text.size(); at += chunk) maker.feed(text.substr(at, chunk));
  return maker.finish();
}

// Binary mode keeps CR LF as written, so tests can compare exact bytes. A file that cannot be
// opened reads as an empty string, which fails a comparison with expected contents.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder written, judged by the checker and loaded by the drill.
void expectClean(const fs::path& folder) {
  // Notes only say which way a file was read.
  auto findings = checkLessonFolder(files::fromPath(folder));
  std::erase_if(findings, [](const check::Finding& f) { return f.severity == check::Severity::Note; });
  EXPECT_TRUE(findings.empty()) << check::formatReport(findings);
  FakePlatform platform;
  frmKeyloft form(platform);
  form.create();
  // The form reads <program folder>/tt.
  const fs::path program = folder.parent_path() / "program";
  fs::create_directories(program);
  fs::remove_all(program / "tt");
  fs::copy(folder, program / "tt");
  EXPECT_TRUE(form.load(files::fromPath(program)))
      << (platform.messages.empty() ? "" : platform.messages[0].text);
}

// Alternates the two words, starting with "home": words(3) is "home keyboard home". Their lengths,
// 4 and 8, make the breaks easy to work out: five words starting with "home" take 32 characters,
// and a sixth would need 41, over the 39 a row holds.
std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(i % 2 ? "keyboard" : "home");
  return s;
}

TEST(MakeLesson, EveryKindOfTextGivesACleanLesson) {
  const std::string longWord(100, 'w');
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> rows;  // code-page bytes; empty: not checked row by row
    std::size_t notes;
  } cases[] = {
      {"long line",
       words(12),
       {"home keyboard home keyboard home", "keyboard home keyboard home keyboard", "home keyboard"},
       0},
      {"word over a row",
       "a " + longWord + " b",
       {"a", std::string(39, 'w'), std::string(39, 'w'), std::string(22, 'w') + " b"},
       0},
      {"typographic UTF-8",
       "\xEF\xBB\xBF\xE2\x80\x9C"
       "Don\xE2\x80\x99t\xE2\x80\x9D \xE2\x80\x93 wait\xE2\x80\xA6\xC2\xA0"
       "caf\xC3\xA9",
       {"\"Don't\" - wait... caf\xE9"},
       0},
      {"typographic Windows-1252",
       "\x93"
       "Don\x92t\x94 \x96 wait\x85\xA0"
       "caf\xE9",
       {"\"Don't\" - wait... caf\xE9"},
       0},
      {"CR line ends", "one\rtwo\r\rthree", {"one two", "three"}, 0},
      {"LF line ends", "one\ntwo\n\nthree\n", {"one two", "three"}, 0},
      {"CR LF line ends", "one\r\ntwo\r\n\r\nthree\r\n", {"one two", "three"}, 0},
      {"tabs, spaces, empty lines", "\t  one\t two  \r\n \r\n\r\n   \r\nthree   ", {"one two", "three"}, 0},
      {"untypeable and control characters", "x \xE4\xB8\xAD y\x01 z\xF0\x9F\x98\x80", {"x y z"}, 3},
      // "Ã©" in UTF-8: the code page's two letters that Keyloft would take for UTF-8 "é".
      // A lead byte whose sequence another lead breaks: a code-page letter, then a whole sequence.
      {"a UTF-8 sequence broken off", "Kon\xE2\xE5\x80\x99t", {"Kon\xE2t"}, 1},
      {"code-page letters that read as UTF-8", "ok \xC3\x83\xC2\xA9 ok \xC3\x83\xC2\xA9", {"ok ok"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LessonDraft d = make(c.text);
    EXPECT_EQ(d.rows, c.rows);
    EXPECT_EQ(d.notes.size(), c.notes);
    // Pieces of any size read the same.
    for (std::size_t chunk : {1, 2, 3, 5}) EXPECT_EQ(make(c.text, chunk).rows, d.rows) << chunk;
    TempDir dir;
    ASSERT_EQ(writeLessonFolder(files::fromPath(dir.path() / "out"),
                                lessonFiles(d.rows, toLessonText(c.name)), false),
              std::nullopt);
    expectClean(dir.path() / "out");
  }
}

TEST(MakeLesson, ALongTextGivesItsFirst101RowsAndSaysHowManyMore) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "row " + std::to_string(i) + "\n\n";
  const LessonDraft d = make(text, 4096);
  ASSERT_EQ(d.rows.size(), 101u);
  EXPECT_EQ(d.rows.back(), "row 100");
  EXPECT_EQ(d.rowsLeftOut, 49u);
  ASSERT_EQ(d.notes.size(), 1u);
  EXPECT_NE(d.notes[0].text.find("150 rows"), std::string::npos) << d.notes[0].text;
  TempDir dir;
  ASSERT_EQ(writeLessonFolder(files::fromPath(dir.path() / "out"), lessonFiles(d.rows, "Long"), false),
            std::nullopt);
  expectClean(dir.path() / "out");
}

TEST(MakeLesson, DropsAreReportedWithTheirLineUpToALimit) {
  const LessonDraft d = make("fine\n\xE2\x82\xAC ok \xE2\x98\x83\n" + std::string(500, '\x07') + "x");
  ASSERT_GE(d.notes.size(), 2u);
  EXPECT_EQ(d.notes[0].line, 2);
  EXPECT_NE(d.notes[0].text.find("U+2603"), std::string::npos)
      << "the euro sign is in the code page, the snowman not";
  EXPECT_EQ(d.notes.size(), LessonMaker::maxReported + 1);
  EXPECT_EQ(d.notes.back().line, 0);
  EXPECT_NE(d.notes.back().text.find("401 more"), std::string::npos) << d.notes.back().text;
  EXPECT_EQ(d.rows, (std::vector<std::string>{"fine \x80 ok x"}));
}

TEST(MakeLesson, GuidesComeFromTheStandardKeyboard) {
  const LessonFiles f = lessonFiles({"Ab \xE9"}, "T");
  std::vector<std::string> lines;
  std::istringstream in(f.guide);
  // getline stops at LF and leaves the CR, which is cut off here. Line n of the guide belongs to
  // byte n, so the vector can be indexed by character.
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines['A'], "Left little finger: A key (home row), right little on Shift");
  EXPECT_EQ(lines[' '], "Either thumb: the Space bar");
  EXPECT_EQ(lines['z'], "Left little finger: Z key (bottom row)") << "every key has its guide";
  // The lesson row holds 0xE9, which has no key of its own on the standard keyboard, so its line
  // starts with the character itself. 0xE8 is not in the row and its line stays empty.
  EXPECT_EQ(lines[0xE9].substr(0, 2), "\xE9:");
  EXPECT_TRUE(lines[0xE8].empty()) << "a character off the keyboard only where the lesson uses it";
  EXPECT_EQ(f.title, "T\r\n");
  EXPECT_EQ(f.lesson, "Ab \xE9\r\n");
}

TEST(WeakKeys, PracticeRowsAreRichInTheCharactersMissedMost) {
  MissTotals totals;
  totals.add('f', 9);
  totals.add(';', 4);
  totals.add('Q', 3);
  totals.add(' ', 50);   // the space is in every row anyway
  totals.add(0x07, 20);  // no row may hold a control character
  const auto keys = totals.weakest(6);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].byte, 'f');
  EXPECT_EQ(keys[1].byte, ';');

  const auto rows = weakKeyRows(keys, shippedWords(), 24);
  ASSERT_EQ(rows.size(), 24u);
  std::size_t f = 0, semicolons = 0, q = 0, chars = 0;
  for (const auto& r : rows) {
    EXPECT_LE(r.size(), 39u);
    EXPECT_FALSE(r.empty());
    EXPECT_NE(r.back(), ' ');
    for (char c : r) {
      f += c == 'f';
      semicolons += c == ';';
      q += c == 'Q';
      chars += c != ' ';
    }
  }
  // Words with f ("for", "find" ...), groups for ';' (no word has one), and capitalised Q words.
  EXPECT_GT(f * 8, chars) << "f, missed most, is more than one character in eight";
  EXPECT_GT(f, semicolons);
  EXPECT_GT(semicolons, 10u);
  EXPECT_GT(q, 5u);
  EXPECT_NE(rows[0].find("for"), std::string::npos) << rows[0];
  TempDir dir;
  ASSERT_EQ(
      writeLessonFolder(files::fromPath(dir.path() / "out"), lessonFiles(rows, "Practice: f ; Q"), false),
      std::nullopt);
  expectClean(dir.path() / "out");
}

// The tool itself: a refusal is one line and exit 2, and leaves nothing behind.
class MakeCommand : public ::testing::Test {
 protected:
  suitetest::CommandRun run(const std::vector<std::string>& args) {
    return suitetest::runProgram(KEYLOFT_MAKE_EXE, args, {dir.path()});
  }
  TempDir dir;
};

TEST_F(MakeCommand, RefusesClearlyAndWritesNothing) {
  dir.write("untypeable.txt", "\xE4\xB8\xAD\xE6\x96\x87\n\x01\x02\n");
  dir.write("full/keep.txt", "mine");
  dir.write("text.txt", "a lesson\n");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"missing.txt", "out"}, "cannot read missing.txt: No such file or directory"},
      {{"untypeable.txt", "out"}, "nothing in untypeable.txt can be typed"},
      {{"text.txt", "full"}, "full exists and is not empty"},
      {{"--weak-keys", "out", "--from", "none.jsonl"}, "no run history in none.jsonl"},
      {{"text.txt"}, "Usage:"},
  };
  for (const auto& c : cases) {
    const auto r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[0] << ": " << r.out;
    if (c.says != "Usage:") {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << c.args[0];
  }
  EXPECT_EQ(readAll(dir.path() / "full/keep.txt"), "mine");
  const auto forced =
      run({"text.txt", "full", "--force", "--title", "Caf\xC3\xA9 \xE2\x80\x9Cone\xE2\x80\x9D"});
  EXPECT_EQ(forced.status, 0) << forced.out;
  EXPECT_EQ(readAll(dir.path() / "full/Title1.txt"), "Caf\xE9 \"one\"\r\n");
  EXPECT_EQ(readAll(dir.path() / "full/keep.txt"), "mine");
  expectClean(dir.path() / "full");
}

// "--" ends the options, so a text whose name starts with a dash is made.
TEST_F(MakeCommand, DoubleDashEndsTheOptions) {
  dir.write("-dash.txt", "a lesson\n");
  const auto r = run({"--title", "T", "--", "-dash.txt", "out"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readAll(dir.path() / "out/ex.txt"), "a lesson\r\n");
  EXPECT_EQ(run({"--", "--force", "out2"}).status, 2) << "a name now, and no such file";
  EXPECT_FALSE(fs::exists(dir.path() / "out2"));
}

// Named a Keyloft folder, the tool writes the lesson into its tt, where
// Keyloft reads it and where keyloft-check, given the same folder, looks.
TEST_F(MakeCommand, AKeyloftFolderGetsTheLessonInItsTt) {
  dir.write("text.txt", "a lesson\n");
  dir.write("Keyloft/Keyloft", "the program");
  dir.write("Keyloft/tt/ex.txt", "old\r\n");
  const auto refused = run({"text.txt", "Keyloft"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("Keyloft/tt exists and is not empty"), std::string::npos) << refused.out;
  const auto r = run({"text.txt", "Keyloft", "--force"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Keyloft/tt: 1 row"), 0u) << r.out;
  EXPECT_EQ(readAll(dir.path() / "Keyloft/tt/ex.txt"), "a lesson\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "Keyloft/ex.txt"));
  EXPECT_EQ(lessonFolderNamed(dir.path() / "Keyloft"), dir.path() / "Keyloft/tt");
  expectClean(lessonFolderNamed(dir.path() / "Keyloft"));
  // One whose tt is gone gets a new one.
  dir.write("Bare/Keyloft", "the program");
  ASSERT_EQ(run({"text.txt", "Bare"}).status, 0);
  EXPECT_EQ(readAll(dir.path() / "Bare/tt/ex.txt"), "a lesson\r\n");
}

#ifndef _WIN32
// What lies in the folder is replaced by new files, never written through:
// a link planted there to a file outside leaves that file as it was.
TEST_F(MakeCommand, ForceNeverWritesThroughALink) {
  dir.write("text.txt", "a lesson\n");
  const fs::path victim = dir.write("victim.txt", "precious\n");
  fs::create_directory(dir.path() / "outA");
  fs::create_symlink("../victim.txt", dir.path() / "outA/ex.txt");
  fs::create_symlink("../made-here.txt", dir.path() / "outA/Flash.txt");
  const auto r = run({"text.txt", "outA", "--force"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readAll(victim), "precious\n");
  EXPECT_FALSE(fs::exists(dir.path() / "made-here.txt"));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "outA/ex.txt"));
  EXPECT_EQ(readAll(dir.path() / "outA/ex.txt"), "a lesson\r\n");
  expectClean(dir.path() / "outA");
}

// A pipe would wait for a writer and a device never end: refused at once.
TEST_F(MakeCommand, APipeOrADeviceIsNoText) {
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  for (const std::string input : {"fifo", "/dev/zero", "/dev/urandom"}) {
    const auto r = run({input, "out"});
    EXPECT_EQ(r.status, 2) << input;
    EXPECT_EQ(r.out, "keyloft-make: cannot read " + input + ": it is not a plain file\n");
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
  }
}
#endif

// Both tools on a UTF-8 text in a folder named in Cyrillic with spaces: the
// lesson is made beside the text, and the checker passes it as it is.
TEST_F(MakeCommand, MakesAndChecksALessonInAFolderNamedInCyrillic) {
  const fs::path folder = dir / suitetest::u8path("Мои уроки");
  suitetest::writeFile(folder / suitetest::u8path("текст для урока.txt"),
                       "\xEF\xBB\xBF\xE2\x80\x9C"
                       "Caf\xC3\xA9 cr\xC3\xA8me\xE2\x80\x9D \xE2\x80\x94 "
                       "d\xC3\xA9j\xC3\xA0 vu\xE2\x80\xA6\r\n"
                       "Na\xC3\xAFve \xD0\x9C\xD0\xB8\xD1\x80 fa\xC3\xA7"
                       "ade.\n");
  const auto made = suitetest::runProgram(
      KEYLOFT_MAKE_EXE, {"текст для урока.txt", "Урок 1", "--title", "Первый урок"}, {folder});
  EXPECT_EQ(made.status, 0) << made.out;
  // The Cyrillic word has no key and is dropped, with a note naming the text.
  EXPECT_NE(made.out.find("текст для урока.txt:2: note:"), std::string::npos) << made.out;
  const fs::path lesson = folder / suitetest::u8path("Урок 1");
  // One paragraph, one row; the dropped word leaves no double space.
  EXPECT_EQ(readAll(lesson / "ex.txt"),
            "\"Caf\xE9 cr\xE8me\" - d\xE9j\xE0 vu... Na\xEFve fa\xE7"
            "ade.\r\n");
  const auto checked = suitetest::runProgram(KEYLOFT_CHECK_EXE, {suitetest::u8string(lesson)});
  EXPECT_EQ(checked.status, 0) << checked.out;
  // Notes of the way each file is read, and nothing to mend.
  EXPECT_EQ(checked.out.find(": error:"), std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.find(": warning:"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find(suitetest::u8string(lesson / "ex.txt") + ": note: read as Windows-1252\n"),
            std::string::npos)
      << checked.out;
}

TEST_F(MakeCommand, WeakKeysFromAMadeUpHistory) {
  RunRecord r;
  r.time = 1797580800;
  r.folder = "/somewhere/tt";
  r.complete = true;
  r.seconds = 60;
  r.right = 100;
  r.wrong = 12;
  r.misses = {{'j', 'h', 5}, {'k', 'l', 3}, {'7', '8', 4}};
  std::string history = formatRecord(r) + "damaged line\n";
  r.misses = {{'j', 'u', 2}};
  history += formatRecord(r);
  dir.write("history.jsonl", history);
  dir.write("clean.jsonl", [&] {
    r.misses.clear();
    return formatRecord(r);
  }());

  const auto made = run({"--weak-keys", "practice", "--from", "history.jsonl"});
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_EQ(readAll(dir.path() / "practice/Title1.txt"), "Practice: j 7 k\r\n");
  const std::string lesson = readAll(dir.path() / "practice/ex.txt");
  EXPECT_GT(std::count(lesson.begin(), lesson.end(), 'j'), 20) << lesson;
  EXPECT_GT(std::count(lesson.begin(), lesson.end(), '7'), 10) << lesson;
  expectClean(dir.path() / "practice");

  const auto none = run({"--weak-keys", "out", "--from", "clean.jsonl"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.out.find("holds no missed keys"), std::string::npos) << none.out;
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace keyloft
