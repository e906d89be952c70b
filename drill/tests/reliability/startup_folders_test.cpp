// Bad lesson folders through the real start-up: every case ends either with
// a box and no window (and a non-zero exit code), or with the drill open.
#include "codepageqt.h"
#include "startupfixture.h"

namespace {

using namespace startuptest;

// A missing file, a folder in its place, and a path that runs through a
// plain file (a read that fails even for root), for each of the five files.
TEST_F(KeyloftStartUp, EachFileMissingFolderOrUnreadableIsNamedInTheBox) {
  std::vector<Case> cases;
  for (const char* f : kFiles) {
    // The cases run only after this loop has ended, so each lambda holds its own copy of the name.
    const std::string file = f;
    cases.push_back({"missing " + file,
                     [file](const fs::path& root) { fs::remove(root / "tt" / file); },
                     Expect::Refused,
                     {file, "does not exist"}});
    // The file must go first, as a folder cannot be made under a name in use. The folder is given
    // a file of its own, so it is not empty either.
    cases.push_back({"folder for " + file,
                     [file](const fs::path& root) {
                       fs::remove(root / "tt" / file);
                       fs::create_directory(root / "tt" / file);
                       write(root / "tt" / file / "inside.txt", "x");
                     },
                     Expect::Refused,
                     {file, "folder"}});
    cases.push_back({"unreadable " + file,
                     [file](const fs::path& root) {
                       write(root / "plain", "a plain file");
                       fs::remove(root / "tt" / file);
                       // The link is made without its target being checked. Opening it fails
                       // because "plain" is no folder, which must be told apart from a file that
                       // does not exist.
                       fs::create_symlink(root / "plain" / "below", root / "tt" / file);
                     },
                     Expect::Refused,
                     {file, "cannot be read"}});
  }
  for (const auto& c : cases) run(c);
}

// With tt gone or replaced, none of the five files can be opened, and the box must name
// Title1.txt. The wording differs by cause: a missing folder gives "does not exist", while a path
// through a plain file gives "cannot be read".
TEST_F(KeyloftStartUp, LessonFolderItselfMissingOrAFile) {
  const std::vector<Case> cases = {
      {"tt missing",
       [](const fs::path& root) { fs::remove_all(root / "tt"); },
       Expect::Refused,
       {"Title1.txt", "does not exist"}},
      {"tt is a file",
       [](const fs::path& root) {
         fs::remove_all(root / "tt");
         write(root / "tt", "not a folder");
       },
       Expect::Refused,
       {"Title1.txt", "cannot be read"}},
      // Opens, then every read fails (EIO).
      {"lesson read fails after open",
       [](const fs::path& root) {
         fs::remove(root / "tt" / "ex.txt");
         // The link leads to the memory of whichever process opens it. Reading begins at address
         // 0, where nothing is mapped, so the open succeeds and the first read fails.
         fs::create_symlink("/proc/self/mem", root / "tt" / "ex.txt");
       },
       Expect::Refused,
       {"ex.txt", "cannot be read"}},
  };
  for (const auto& c : cases) run(c);
}

// Most cases put the same bytes in all five files, so one start shows how each loader takes them.
// The lesson's rules alone decide on a refusal.
TEST_F(KeyloftStartUp, ContentOfEveryKindStartsOrIsRefusedByTheLessonRules) {
  auto everyFile = [](std::string bytes) {
    return [bytes](const fs::path& root) {
      for (const char* f : kFiles) write(root / "tt" / f, bytes);
    };
  };
  // The rows are captured by value because the returned check runs after this call has ended. A
  // failed ASSERT_EQ leaves only the check itself, which keeps the loop from indexing missing
  // rows; what the caller tests after it still runs.
  auto rowsAre = [](std::vector<std::string> rows) {
    return [rows](keyloft::KeyloftWindow& w) {
      const auto& f = w.form();
      ASSERT_EQ(f.coach.TotalLine, static_cast<int>(rows.size()));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string got;
        for (const auto& ch : f.tables.lessonRows[r]) got += ch;
        EXPECT_EQ(got, rows[r]) << "row " << r;
      }
      EXPECT_TRUE(f.coach.KB_ActiveFlag);
    };
  };
  std::string high;
  // The counter is an int, since an unsigned char would wrap from 0xFF to 0 and never end the
  // loop.
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  // The 128 bytes are cut into rows of 39, 39, 39 and 11, because a row of 40 would be refused.
  const std::string highRows = high.substr(0, 39) + "\r\n" + high.substr(39, 39) + "\r\n" +
                               high.substr(78, 39) + "\r\n" + high.substr(117) + "\r\n";

  // In the refused case of mixed line ends, the \n ends "four" and the \r after it ends an empty
  // row: only \r followed by \n counts as a single line end.
  const std::vector<Case> cases = {
      {"NUL bytes in every file",
       everyFile(std::string("a\0b\r\n\0\r\n", 7)),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         // The explicit lengths keep the NULs in the expected rows; a plain literal would stop at
         // "a".
         rowsAre({std::string("a\0b", 3), std::string(1, '\0')})(w);
         EXPECT_EQ(w.windowTitle(), QString(QChar(0)));
         EXPECT_EQ(w.form().tables.guideTexts[0], std::string("a\0b", 3));
       }},
      {"CR-only line ends",
       everyFile("one\rtwo\rthree"),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({"one", "two", "three"})(w);
         // The title is the last line of its file, here one with no line end after it.
         EXPECT_EQ(w.windowTitle(), QStringLiteral("three"));
         // Three flash lines are enough to start, though a valid folder's file may hold more.
         EXPECT_EQ(w.form().tables.flashLines.size(), 3u);
       }},
      {"LF-only line ends",
       everyFile("one\ntwo\nthree\n"),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({"one", "two", "three"})(w);
         // The third line is dropped: the ending keeps two.
         EXPECT_EQ(w.form().tables.endingFlashLines, (std::vector<std::string>{"one", "two"}));
       }},
      {"mixed line ends",
       everyFile("one\r\ntwo\nthree\rfour\n\r"),
       Expect::RefusedNoIcon,
       {"KL Does Not Allow Empty Line"}},
      {"mixed line ends, no empty line",
       everyFile("one\r\ntwo\nthree\rfour"),
       Expect::Starts,
       {},
       rowsAre({"one", "two", "three", "four"})},
      {"bytes above 0x7F at every position of every file",
       everyFile(highRows),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({high.substr(0, 39), high.substr(39, 39), high.substr(78, 39), high.substr(117)})(w);
         EXPECT_EQ(w.windowTitle(), codepage::toQString(high.substr(117)));
         // The last row starts at offset 117, and 0x80 + 117 is 0xF5.
         EXPECT_EQ(w.windowTitle().front(), QChar(0x00F5));  // byte 0xF5 is õ
       }},
      {"high-byte title",
       [](const fs::path& root) { write(root / "tt" / "Title1.txt", "\xC9l\xE8ve \x80 \x9C"); },
       Expect::Starts,
       {},
       [](keyloft::KeyloftWindow& w) { EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Élève € œ")); }},
      {"guide of 100,000 lines",
       [](const fs::path& root) { write(root / "tt" / "guideX1.txt", guideLines(100000)); },
       Expect::Starts,
       {},
       [](keyloft::KeyloftWindow& w) {
         // Line n of the file must land in entry n, counted from 0, however many lines follow.
         EXPECT_EQ(w.form().tables.guideTexts[320], "guide 320");
         EXPECT_EQ(w.form().tables.guideTexts[0], "guide 0");
       }},
  };
  for (const auto& c : cases) run(c);
}

}  // namespace
