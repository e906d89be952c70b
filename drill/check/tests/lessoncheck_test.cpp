#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "clslessoncoach.h"
#include "lessoncheck.h"
#include "paths.h"
#include "scratchfiles.h"

namespace keyloft {
namespace {

namespace fs = std::filesystem;

class LessonFolder : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running. With an empty root_, tt_ would be the
    // relative path "tt" and land in the working directory.
    ASSERT_FALSE(root_.empty());
    fs::create_directory(tt_);
  }

  static void write(const fs::path& file, const std::string& bytes) { suitetest::writeFile(file, bytes); }
  // A plain string as name picks this overload and lands in tt_; an fs::path picks the static one
  // and is used as it stands.
  void write(const char* name, const std::string& bytes) { write(tt_ / name, bytes); }

  // Each copy ends in CR LF, the last one too, so n copies make n lines. A line of "press it"
  // therefore takes 10 bytes.
  static std::string repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\r\n";
    return out;
  }

  // A folder Keyloft takes without a word: every character of the lesson has
  // its guide text, and both cycles have the lines they show.
  void writeSound() {
    write("Title1.txt", "Home row\r\n");
    // The text for code c stands on line c + 1, so 256 lines serve every byte value.
    write("guideX1.txt", repeat("press it", 256));
    write("ex.txt", "asdf jkl;\r\nfjfj\r\n");
    write("Flash.txt", repeat("Ready?", 5));
    write("EndingFlash.txt", repeat("Well done", 2));
  }

  // The report with the folder shown as "tt", so the expected text is fixed.
  // With the separators of Linux, so one expected text serves both systems.
  std::string report() {
    const std::string shown = suitetest::replaceAll(
        check::formatReport(checkLessonFolder(files::fromPath(tt_))), files::fromPath(tt_), "tt");
    return suitetest::replaceAll(shown, std::string(1, files::separator), "/");
  }

  // Members are initialised in the order declared: scratch_ must come before root_, and root_
  // before tt_, since each is built from the one before.
  suitetest::ScratchFolder scratch_{"keyloft-check"};
  const fs::path root_ = scratch_.path(), tt_ = root_ / "tt";
};

// The other tests rely on this baseline: if the sound folder gave a finding, it would turn up in
// their reports too.
TEST_F(LessonFolder, SoundFolderHasNothingToReport) {
  writeSound();
  EXPECT_EQ(report(), "");
}

// Every kind of fault in one folder, each reported where it lies, in the
// order the drill reads the files.
TEST_F(LessonFolder, ReportsEveryFaultAtOnce) {
  std::string guide = repeat("press it", 323);
  // Line 114 serves 'q'.
  guide.replace(guide.find("press it", 113 * 10), 8, "");
  write("guideX1.txt", guide);
  // Seven rows and 96 more make 103, and the error names row 102, the first past the limit of 101.
  // Row 7 uses 'q' again without a second finding: a missing guide text is reported at its first
  // place only.
  write("ex.txt",
        "fine\r\n" + std::string(40, 'a') + "\r\n\r\na\tb\r\nab \r\naq\r\nqq\r\n" + repeat("a", 96));
  // The empty third line counts, hence "has 3 lines".
  write("Flash.txt", "one\r\ntwo\r\n\r\n");
  write("EndingFlash.txt", "");
  EXPECT_EQ(report(),
            "tt/Title1.txt: error: the file does not exist; Keyloft will not start\n"
            "tt/guideX1.txt:322: warning: the guide has 323 lines; lines past 321 serve no character and are "
            "ignored\n"
            "tt/ex.txt:2: error: the row has 40 characters; at most 39 are allowed\n"
            "tt/ex.txt:3: error: empty row; every row needs at least one character\n"
            "tt/ex.txt:4: warning: column 2: a Tab is never judged as typed right, so the row can only be "
            "passed with a wrong key\n"
            "tt/ex.txt:5: warning: the row ends in a space, which does not show on the board yet must be "
            "typed\n"
            "tt/ex.txt:6: warning: column 2: 'q' has no guide text (line 114 of guideX1.txt is empty or "
            "missing)\n"
            "tt/ex.txt:102: error: the lesson has 103 rows; at most 101 are allowed\n"
            "tt/Flash.txt: warning: has 3 lines; the start-up cycle shows 5, the missing ones as empty "
            "messages\n"
            "tt/EndingFlash.txt: warning: has 0 lines; the ending cycle shows 2, the missing ones as empty "
            "messages\n");
}

// Flash lines past what the cycles show are never seen by a student; a
// message too long for the board is named only where it is shown.
TEST_F(LessonFolder, FlashLinesNeverShown) {
  writeSound();
  write("Flash.txt", repeat("Ready?", 6));
  write("EndingFlash.txt", repeat("Well done", 2) + repeat(std::string(80, 'w'), 38));
  EXPECT_EQ(
      report(),
      "tt/Flash.txt:6: warning: has 6 lines; the start-up cycle shows only the first 5, so line 6 is "
      "never shown\n"
      "tt/EndingFlash.txt:3: warning: has 40 lines; the ending cycle shows only the first 2, so lines 3 "
      "to 40 are never shown\n");
}

// The lesson limits at their edges: what the checker calls an error is what
// the drill refuses, and the error names the line at fault.
TEST_F(LessonFolder, LessonVerdictMatchesTheDrill) {
  struct Case {
    const char* name;
    std::string lesson;
    std::vector<int> errorLines;  // 0: the file as a whole
  };
  const Case cases[] = {
      {"39 characters", std::string(39, 'a') + "\r\n", {}},
      {"40 characters", std::string(39, 'a') + "\r\n" + std::string(40, 'a'), {2}},
      {"101 lines", repeat("a", 101), {}},
      {"102 lines", repeat("a", 102), {102}},
      {"one trailing line end", "a\r\n", {}},
      {"two trailing line ends", "a\r\n\r\n", {2}},
      {"cr alone, lf alone", "a\rb\nc", {}},
      {"only spaces", "   \r\n", {}},
      {"no lines", "", {0}},
      {"long line among too many",
       repeat("a", 19) + std::string(45, 'b') + "\r\n" + repeat("a", 130),
       {20, 102}},
      {"endless line", std::string(3 << 20, 'a'), {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSound();
    write("ex.txt", c.lesson);
    const auto findings = checkLessonFolder(files::fromPath(tt_));
    std::vector<int> errors;
    for (const auto& f : findings)
      if (f.severity == check::Severity::Error) errors.push_back(f.line);
    EXPECT_EQ(errors, c.errorLines);

    LessonTables tables;
    clsLessonCoach coach(tables);
    EXPECT_EQ(coach.getNewLesson(files::fromPath(tt_ / "ex.txt")).has_value(), !c.errorLines.empty());
  }
}

// Rows a student cannot type right, and files saved in the wrong encoding.
TEST_F(LessonFolder, CharactersAStudentCannotTypeRight) {
  writeSound();
  write("guideX1.txt", repeat("press it", 40));  // codes 40 and up have no guide text
  write("Title1.txt", "\xEF\xBB\xBFHome row\r\n");
  write("ex.txt", std::string("&&\x01") + "\r\n&&\x81\x08\x92\r\n\x92\xA0&\r\n" + "caf\xC3\xA9\r\n");
  EXPECT_EQ(
      report(),
      "tt/Title1.txt: note: read as UTF-8: the file starts with a byte-order mark\n"
      "tt/ex.txt: note: read as Windows-1252\n"
      "tt/ex.txt:1: warning: column 3: control character 0x01 does not show on the board and no plain key "
      "types it\n"
      "tt/ex.txt:2: warning: column 3: control character 0x81 does not show on the board and no plain key "
      "types it\n"
      "tt/ex.txt:2: warning: column 4: a Backspace is never judged as typed right, so the row can only "
      "be passed with a wrong key\n"
      "tt/ex.txt:2: warning: column 5: '\u2019' is not on the keyboard: a student types ''' and is "
      "judged wrong (first place in the lesson)\n"
      "tt/ex.txt:2: warning: column 5: '\u2019' has no guide text (line 147 of guideX1.txt is empty or "
      "missing)\n"
      "tt/ex.txt:3: warning: column 2: a no-break space is not on the keyboard: a student types ' ' and "
      "is judged wrong (first place in the lesson)\n"
      "tt/ex.txt:3: warning: column 2: a no-break space has no guide text (line 161 of guideX1.txt is "
      "empty or missing)\n"
      "tt/ex.txt:4: warning: the line is UTF-8, but the file as a whole is not, so Keyloft reads it as "
      "Windows-1252: '\u00E9' shows as '\u00C3\u00A9'\n"
      "tt/ex.txt:4: warning: column 1: 'c' has no guide text (line 100 of guideX1.txt is empty or "
      "missing)\n"
      "tt/ex.txt:4: warning: column 2: 'a' has no guide text (line 98 of guideX1.txt is empty or "
      "missing)\n"
      "tt/ex.txt:4: warning: column 3: 'f' has no guide text (line 103 of guideX1.txt is empty or "
      "missing)\n"
      "tt/ex.txt:4: warning: column 4: '\u00C3' has no guide text (line 196 of guideX1.txt is empty or "
      "missing)\n"
      "tt/ex.txt:4: warning: column 5: '\u00A9' has no guide text (line 170 of guideX1.txt is empty or "
      "missing)\n");
}

// Which way each file is read, the mend for UTF-8 the code page cannot
// hold, and lines longer than what shows of them.
TEST_F(LessonFolder, FormsAndLongLines) {
  writeSound();
  write("Title1.txt",
        "Gr\xC3\xBC\xC3\x9F"
        "e " +
            std::string(300, 'T') + "\r\n");
  std::string guide = repeat("press it", 256);
  guide.replace(0, 8, std::string(71, 'g'));
  write("guideX1.txt", "\xEF\xBB\xBF" + guide);
  write("ex.txt", "K\xC3\xB6ln \xD0\x96\r\n");
  write("Flash.txt", repeat("Ready?", 5) + std::string(100, 'x') + "\r\n");
  write("EndingFlash.txt", "\xEF\xBB\xBFWell done \xD0\x96\r\n" + std::string(80, 'y') + "\r\n");
  EXPECT_EQ(
      report(),
      "tt/Title1.txt: note: read as UTF-8\n"
      "tt/Title1.txt:1: warning: the title has more than 255 characters; the title bar shows the first "
      "255\n"
      "tt/guideX1.txt: note: read as UTF-8: the file starts with a byte-order mark\n"
      "tt/guideX1.txt:1: warning: the guide text has more than 70 characters; the message board shows "
      "the first 70\n"
      "tt/ex.txt: warning: the file is saved as UTF-8 with characters Windows-1252 does not have, so "
      "Keyloft reads it as Windows-1252 and every accented letter shows as two odd characters; convert "
      "it with: iconv -f UTF-8 -t WINDOWS-1252//TRANSLIT 'tt/ex.txt' > 'tt/ex.txt.1252'\n"
      // The misread Cyrillic letter's second byte is an en dash.
      "tt/ex.txt:1: warning: column 8: '\u2013' is not on the keyboard: a student types '-' and is "
      "judged wrong (first place in the lesson)\n"
      // Its sixth line is too long for the board, but never shown at all.
      "tt/Flash.txt:6: warning: has 6 lines; the start-up cycle shows only the first 5, so line 6 is "
      "never shown\n"
      "tt/EndingFlash.txt: note: read as UTF-8: the file starts with a byte-order mark\n"
      "tt/EndingFlash.txt: warning: holds characters Windows-1252 does not have, which Keyloft shows as "
      "'?'; convert it with: iconv -f UTF-8 -t WINDOWS-1252//TRANSLIT 'tt/EndingFlash.txt' > "
      "'tt/EndingFlash.txt.1252'\n"
      "tt/EndingFlash.txt:2: warning: the message has more than 70 characters; the message board shows "
      "the first 70\n");
}

TEST_F(LessonFolder, UnreadableFilesAndAMissingFolder) {
  writeSound();
  fs::remove(tt_ / "Flash.txt");
  fs::create_directory(tt_ / "Flash.txt");
  EXPECT_EQ(report(),
            "tt/Flash.txt: error: the file cannot be read (it is a folder); Keyloft will not start\n");
  EXPECT_EQ(
      check::formatReport(checkLessonFolder(files::fromPath(root_ / "nowhere"))),
      files::fromPath(root_ / "nowhere") + ": error: no such folder; Keyloft reads its lesson from here\n");
}

#ifndef _WIN32
// A pipe would wait forever for a writer and a device never ends: each is
// refused at once as Keyloft refuses it, never read.
TEST_F(LessonFolder, PipesAndDevicesAreRefusedWithoutReadingThem) {
  writeSound();
  fs::remove(tt_ / "ex.txt");
  ASSERT_EQ(::mkfifo((tt_ / "ex.txt").c_str(), 0600), 0);
  for (const auto& [name, device] :
       {std::pair{"Flash.txt", "/dev/urandom"}, {"EndingFlash.txt", "/dev/zero"}}) {
    fs::remove(tt_ / name);
    fs::create_symlink(device, tt_ / name);
  }
  EXPECT_EQ(report(),
            "tt/ex.txt: error: the file cannot be read (it is not a plain file); Keyloft will not start\n"
            "tt/Flash.txt: error: the file cannot be read (it is not a plain file); Keyloft will not start\n"
            "tt/EndingFlash.txt: error: the file cannot be read (it is not a plain file); Keyloft will not "
            "start\n");
}
#endif

// The tool itself: its exit status, and the folder it checks when given none.
class Tool : public LessonFolder {
 protected:
  using Run = suitetest::CommandRun;
  static Run run(const fs::path& exe, const std::vector<std::string>& args) {
    return suitetest::runProgram(exe, args);
  }
  // A copy of the tool in `dir`, by the name it has on this system.
  fs::path copyTool(const fs::path& dir) {
    const fs::path exe = dir / fs::path(KEYLOFT_CHECK_EXE).filename();
    fs::create_directories(dir);
    fs::copy_file(KEYLOFT_CHECK_EXE, exe);
    return exe;
  }
};

TEST_F(Tool, ExitStatusSaysWhetherKeyloftWouldStart) {
  writeSound();
  EXPECT_EQ(run(KEYLOFT_CHECK_EXE, {suitetest::u8string(tt_)}).status, 0);
  write("ex.txt", "ab \r\n");
  const Run warned = run(KEYLOFT_CHECK_EXE, {suitetest::u8string(tt_)});
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.out.find("ex.txt:1: warning:"), std::string::npos) << warned.out;
  write("ex.txt", "\r\n");
  EXPECT_EQ(run(KEYLOFT_CHECK_EXE, {suitetest::u8string(tt_)}).status, 1);
  // Named by the program's folder, it checks the tt inside.
  const Run parent = run(KEYLOFT_CHECK_EXE, {suitetest::u8string(root_)});
  EXPECT_EQ(parent.status, 1);
  EXPECT_EQ(parent.out,
            (tt_ / "ex.txt").string() + ":1: error: empty row; every row needs at least one character\n");
  // A tt that is a link loop: the files are named below it, with the reason.
  fs::remove_all(tt_);
  fs::create_symlink("tt", tt_);
  const Run loop = run(KEYLOFT_CHECK_EXE, {suitetest::u8string(root_)});
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.out.find((tt_ / "Title1.txt").string() +
                          ": error: the file cannot be read (Too many levels of symbolic links)"),
            0u)
      << loop.out;
  // A Keyloft folder whose tt is gone: the tt is what Keyloft would miss.
  fs::remove(tt_);
  write(root_ / "Keyloft", "");
  const Run noLesson = run(KEYLOFT_CHECK_EXE, {suitetest::u8string(root_)});
  EXPECT_EQ(noLesson.out, tt_.string() + ": error: no such folder; Keyloft reads its lesson from here\n");
  EXPECT_EQ(run(KEYLOFT_CHECK_EXE, {"a", "b"}).status, 2);
  EXPECT_EQ(run(KEYLOFT_CHECK_EXE, {"--folder"}).status, 2);
}

TEST_F(Tool, DefaultFolderIsTheLessonBesideTheToolOrBesideKeyloft) {
  // Laid out like the suite: tools/ beside Keyloft/.
  write(root_ / "suite/Keyloft/tt/ex.txt", "\r\n");
  const Run shipped = run(copyTool(root_ / "suite/tools"), {});
  EXPECT_EQ(shipped.status, 1);
  EXPECT_EQ(shipped.out.find((fs::canonical(root_) / "suite/Keyloft/tt/Title1.txt").string() + ": error:"),
            0u)
      << shipped.out;

  // Copied into a Keyloft folder, it checks that folder's tt.
  write(root_ / "mine/tt/ex.txt", "\r\n");
  const Run beside = run(copyTool(root_ / "mine"), {});
  EXPECT_EQ(beside.out.find((fs::canonical(root_) / "mine/tt/Title1.txt").string() + ": error:"), 0u)
      << beside.out;
}

}  // namespace
}  // namespace keyloft
