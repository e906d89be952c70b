#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "contentcheck.h"
#include "paths.h"
#include "scratchfiles.h"

namespace chapterview {
namespace {

// A relative path as the system spells it, for paths the tools report.
std::string native(std::string rel) {
  std::replace(rel.begin(), rel.end(), '/', files::separator);
  return rel;
}

namespace fs = std::filesystem;

class ContentFolder : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    fs::create_directory(cv_);
  }

  static void write(const fs::path& file, const std::string& bytes) { suitetest::writeFile(file, bytes); }

  // Half a second of a 440 Hz tone: a file every media backend plays.
  static std::string wav() {
    const std::uint32_t rate = 8000, samples = rate / 2;
    std::string out;
    auto put = [&](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
      put(static_cast<std::uint16_t>((i * 440 * 2 / rate) % 2 ? 8000 : -8000), 2);
    return out;
  }

  void writeSound() {
    write(cv_ / "readMe1st.txt", "Welcome\r\n");
    write(cv_ / "Info.pdf", "%PDF-1.4\n");
    write(cv_ / "PlayerManual.pdf", "%PDF-1.4\n");
    write(cv_ / "01 Start/tone.wav", wav());
    write(cv_ / "01 Start/Desc_tone.txt", "A tone\r\n");
  }

  // With the separators of Linux, so one expected text serves both systems.
  std::string report() {
    const std::string shown = suitetest::replaceAll(
        check::formatReport(checkContentFolder(files::fromPath(cv_))), files::fromPath(cv_), "cv");
    return suitetest::replaceAll(shown, std::string(1, files::separator), "/");
  }

  suitetest::ScratchFolder scratch_{"chapterview-check"};
  const fs::path root_ = scratch_.path(), cv_ = root_ / "cv";
};

TEST_F(ContentFolder, SoundFolderHasNothingToReport) {
  writeSound();
  EXPECT_EQ(report(), "");
}

// Every kind of fault in one folder, chapters and their files in name order.
TEST_F(ContentFolder, ReportsEveryFaultAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "names that differ only in letter case are one file on this system's file systems";
#endif
  write(cv_ / "Info.pdf", "%PDF-1.4\n");
  const fs::path intro = cv_ / "01 Intro";
  write(intro / "Intro.AVI", "x");
  write(intro / "Desc_Intro.txt",
        "\xC3\x9C"
        "ber the intro \xD0\x96");
  write(intro / "Desc_gone.txt", "Nothing plays this");
  write(intro / "Thumbs.db", "x");
  write(intro / "notes.txt", "x");
  write(intro / "clip.mkv", "x");
  write(intro / "song.mp3", "x");
  write(intro / "desc_song.txt", "Read although its letter case differs");
  write(intro / "part.1.wmv", "x");
  write(intro / "Desc_part.1.txt", "Read");
  write(intro / "DESC_PART.1.TXT", "Not read: the exact name wins");
  write(intro / "empty.mp4", "");
  write(cv_ / "02 Empty/inner/a.mp4", "x");
  write(cv_ / "03 Odd/film.mpg", "x");
  fs::create_directories(cv_ / "03 Odd/Desc_film.txt");
  write(cv_ / "\xff\xfe Bad/a.wav", "x");
  write(cv_ / "\xff\xfe Bad/Desc_a.txt", "x");
  EXPECT_EQ(report(),
            "cv/readMe1st.txt: error: no read-me; Chapterview reports a failure when it starts\n"
            "cv/PlayerManual.pdf: warning: missing; its menu item opens nothing\n"
            "cv/01 Intro/DESC_PART.1.TXT: warning: \"Desc_part.1.txt\" is read in its place; the two names "
            "differ only in letter case\n"
            // Only shown, never typed: UTF-8 whatever its characters.
            "cv/01 Intro/Desc_Intro.txt: note: read as UTF-8\n"
            "cv/01 Intro/Desc_gone.txt: warning: describes no media file: the chapter has no \"gone.\" file "
            "with a listed extension\n"
            "cv/01 Intro/clip.mkv: warning: looks like media, but \".mkv\" is not a listed extension, so the "
            "player does not show it\n"
            "cv/01 Intro/empty.mp4: error: the file is empty; it is listed but will not play\n"
            "cv/01 Intro/empty.mp4: warning: no description (Desc_empty.txt); the description box stays "
            "empty\n"
            "cv/02 Empty: warning: the chapter has no media files\n"
            "cv/03 Odd/Desc_film.txt: warning: the description is not a plain file, so it counts as missing\n"
            "cv/\xff\xfe Bad: warning: the name is not valid text and shows as \"\uFFFD\uFFFD Bad\"\n");
}

// Texts the box shows only in part, and which way each is read: a sparse
// gigabyte read-me, and descriptions saved as UTF-8 with and without a mark.
TEST_F(ContentFolder, LargeTextsAndTheirForm) {
  writeSound();
  fs::resize_file(cv_ / "readMe1st.txt", std::uintmax_t{1} << 30);
  write(cv_ / "01 Start/Desc_tone.txt", "\xEF\xBB\xBF\xD0\x96");
  write(cv_ / "01 Start/more.wav", wav());
  write(cv_ / "01 Start/Desc_more.txt", "K\xC3\xB6ln");
  write(cv_ / "01 Start/ansi.wav", wav());
  write(cv_ / "01 Start/Desc_ansi.txt", "K\xF6ln");
  EXPECT_EQ(report(),
            "cv/readMe1st.txt: warning: the text is larger than 1 MiB; the description box shows only its "
            "first 1 MiB\n"
            "cv/01 Start/Desc_ansi.txt: note: read as Windows-1252\n"
            "cv/01 Start/Desc_more.txt: note: read as UTF-8\n"
            "cv/01 Start/Desc_tone.txt: note: read as UTF-8: the text starts with a byte-order mark\n");
}

#ifndef _WIN32
// Links that leave the course are followed by the player, so the author
// hears of each: a description that is a system file, a chapter that is a
// system folder. Links that stay inside are the author's business.
TEST_F(ContentFolder, LinksThatLeaveTheCourse) {
  writeSound();
  write(root_ / "elsewhere/Manual.pdf", "%PDF-1.4\n");
  fs::remove(cv_ / "PlayerManual.pdf");
  fs::create_symlink("../elsewhere/Manual.pdf", cv_ / "PlayerManual.pdf");
  fs::remove(cv_ / "01 Start/Desc_tone.txt");
  fs::create_symlink("/etc/hostname", cv_ / "01 Start/Desc_tone.txt");
  fs::create_symlink("/proc/self", cv_ / "02 System");
  write(cv_ / "03 Inside/Desc_tone.txt", "A tone again\r\n");
  fs::create_symlink("../01 Start/tone.wav", cv_ / "03 Inside/tone.wav");
  fs::create_symlink("03 Inside", cv_ / "04 Same");
  const std::string report = this->report();
  const std::string leaves = ": warning: a link that leaves the course folder, to ";
  for (const std::string link : {"cv/PlayerManual.pdf", "cv/01 Start/Desc_tone.txt", "cv/02 System"})
    EXPECT_NE(report.find(link + leaves), std::string::npos) << link << " in\n" << report;
  EXPECT_NE(report.find("cv/01 Start/Desc_tone.txt" + leaves +
                        "/etc/hostname: Chapterview shows what it "
                        "points to, and a copy of the course does not hold it\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("cv/03 Inside/tone.wav" + leaves), std::string::npos) << report;
  EXPECT_EQ(report.find("cv/04 Same" + leaves), std::string::npos) << report;
  // Nothing is said of what lies inside a chapter that is outside itself.
  EXPECT_EQ(report.find("cv/02 System/"), std::string::npos) << report;
}
#endif

TEST_F(ContentFolder, FolderWithoutChaptersOrThatCannotBeRead) {
  write(cv_ / "readMe1st.txt", "");
  write(cv_ / "Info.pdf", "x");
  write(cv_ / "PlayerManual.pdf", "x");
  EXPECT_EQ(report(), "cv: warning: no chapter folders; the chapter box stays empty\n");
  fs::remove(cv_ / "readMe1st.txt");
  fs::create_directory(cv_ / "readMe1st.txt");
  EXPECT_EQ(report(),
            "cv/readMe1st.txt: error: the read-me is not a plain file; Chapterview reports a failure when it "
            "starts\n"
            // Every subfolder is a chapter, this one too.
            "cv/readMe1st.txt: warning: the chapter has no media files\n");

  const auto missing = checkContentFolder(files::join(files::fromPath(root_), native("nowhere")));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].severity, check::Severity::Error);
  EXPECT_EQ(missing[0].file, files::join(files::fromPath(root_), native("nowhere")));
}

// Only names the catalogue lists are offered to the probe, by the path the
// player would play.
TEST_F(ContentFolder, ProbeSeesEveryListedFileAndItsVerdictIsAnError) {
  writeSound();
  write(cv_ / "01 Start/broken.mp4", "not a film");
  write(cv_ / "01 Start/Desc_broken.txt", "x");
  write(cv_ / "01 Start/notes.txt", "x");
  std::vector<std::string> asked;
  const auto findings =
      checkContentFolder(files::fromPath(cv_), [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        if (path.find("broken") != std::string::npos) return "no decoder";
        return std::nullopt;
      });
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::string>{files::join(files::fromPath(cv_), native("01 Start/broken.mp4")),
                                      files::join(files::fromPath(cv_), native("01 Start/tone.wav"))}));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(check::formatFinding(findings[0]),
            files::join(files::fromPath(cv_), native("01 Start/broken.mp4")) +
                ": error: the player cannot decode it: no decoder");
}

class Tool : public ContentFolder {
 protected:
  using Run = suitetest::CommandRun;
  static Run run(const fs::path& exe, const std::vector<std::string>& args,
                 std::vector<std::string> env = {}) {
    return suitetest::runProgram(exe, args, {{}, std::move(env), false});
  }
  // A copy of the tool in `dir`, by the name it has on this system.
  static fs::path copyTool(const fs::path& dir) {
    const fs::path exe = dir / fs::path(CHAPTERVIEW_CHECK_EXE).filename();
    fs::create_directories(dir);
    fs::copy_file(CHAPTERVIEW_CHECK_EXE, exe);
    return exe;
  }
};

// The real media backend, headless: a tone plays, bytes that only carry a
// media name do not, and only --probe looks inside the files.
TEST_F(Tool, ProbeOpensEveryListedFileWithThePlayersBackend) {
  writeSound();
  write(cv_ / "01 Start/broken.mp4", std::string(4096, 'z'));
  write(cv_ / "01 Start/Desc_broken.txt", "x");
  const Run plain = run(CHAPTERVIEW_CHECK_EXE, {suitetest::u8string(cv_)});
  EXPECT_EQ(plain.status, 0) << plain.out;
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(run(CHAPTERVIEW_CHECK_EXE, {"--probes"}).status, 2);
  EXPECT_EQ(run(CHAPTERVIEW_CHECK_EXE, {"a", "b"}).status, 2);
  if (!CHAPTERVIEW_CHECK_PROBES) {
    // A build without the media backend says so rather than passing every file.
    const Run refused = suitetest::runProgram(CHAPTERVIEW_CHECK_EXE, {suitetest::u8string(cv_), "--probe"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("no media backend"), std::string::npos) << refused.out;
    return;
  }

  // The sound server's client inside the media backend leaks at exit, which
  // a sanitized build would report instead of the tool's own status; the
  // checks' own memory is watched by the in-process tests.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck = "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0";
  const Run probed = run(CHAPTERVIEW_CHECK_EXE, {suitetest::u8string(cv_), "--probe"}, {noLeakCheck});
  EXPECT_EQ(probed.status, 1) << probed.out;
  EXPECT_EQ(probed.out.find(files::join(files::fromPath(cv_), native("01 Start/broken.mp4")) +
                            ": error: the player cannot decode it: "),
            0u)
      << probed.out;
  EXPECT_EQ(probed.out.find("tone.wav"), std::string::npos) << probed.out;
  EXPECT_EQ(std::count(probed.out.begin(), probed.out.end(), '\n'), 1) << probed.out;
}

// A chapter named outside the ANSI code page is listed, its items and their
// descriptions found, by the tool itself: names are UTF-8 text on both systems.
TEST_F(Tool, ListsAChapterNamedInCyrillic) {
  writeSound();
  const fs::path lesson = cv_ / suitetest::u8path("03 Урок");
  write(lesson / suitetest::u8path("Вступление.wav"), wav());
  write(lesson / suitetest::u8path("Desc_Вступление.txt"), "Intro\r\n");
  write(lesson / suitetest::u8path("Ёлка.wav"), wav());
  write(lesson / suitetest::u8path("desc_ЁЛКА.txt"), "Found although its letter case differs\r\n");
  write(lesson / suitetest::u8path("Без описания.wav"), wav());
  const Run r = run(CHAPTERVIEW_CHECK_EXE, {suitetest::u8string(cv_)});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            suitetest::u8string(lesson / suitetest::u8path("Без описания.wav")) +
                ": warning: no description (Desc_Без описания.txt); the description box stays empty\n");
}

TEST_F(Tool, DefaultFolderIsBesideTheToolOrTheSuitesChapterview) {
  write(root_ / "suite/Chapterview/01 A/a.wav", "x");
  const Run shipped = run(copyTool(root_ / "suite/tools"), {});
  EXPECT_EQ(shipped.status, 1);
  EXPECT_EQ(shipped.out.find(files::join(files::fromPath(fs::canonical(root_)),
                                         native("suite/Chapterview/readMe1st.txt")) +
                             ": error:"),
            0u)
      << shipped.out;

  writeSound();
  const Run beside = run(copyTool(cv_), {});
  EXPECT_EQ(beside.status, 0) << beside.out;
  EXPECT_EQ(beside.out, "");
}

}  // namespace
}  // namespace chapterview
