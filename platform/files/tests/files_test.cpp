// The services one by one, on a scratch folder: names outside ASCII, kinds
// of what a folder holds, identity through a replace, reads at an offset,
// locks between two handles, and the clock's offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "executablefolder.h"
#include "file.h"
#include "fileinfo.h"
#include "folderlist.h"
#include "localtime.h"
#include "paths.h"
#include "replace.h"
#include "scratchfolder.h"
#include "userfolders.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace files {
namespace {

class Files : public ::testing::Test {
 protected:
  suitetest::ScratchFolder scratch{"files"};
  std::string dir = fromPath(scratch.path());
  std::string put(const std::string& rel, const std::string& bytes) {
    suitetest::writeFile(toPath(join(dir, rel)), bytes);
    return join(dir, rel);
  }
};

// UTF-8 in, the system's own name out and back: a Cyrillic name is one
// file, listed and opened by the same text.
TEST_F(Files, NamesOutsideAsciiListAndOpenAsTheyAreSpelled) {
  const std::string chapter = "03 \xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA";  // "03 Урок"
  const std::string clip = join(chapter, "caf\xC3\xA9.mp4");
  put(clip, "12345");
  EXPECT_EQ(fromPath(toPath(clip)), clip);
  EXPECT_TRUE(toPath(clip).filename().u8string() == u8"caf\u00e9.mp4");

  std::error_code ec;
  const auto top = listFolder(dir, ec);
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].name, chapter);
  EXPECT_EQ(top[0].kind, Kind::Folder);
  const auto inner = listFolder(join(dir, top[0].name), ec);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].name, "caf\xC3\xA9.mp4");
  EXPECT_EQ(inner[0].kind, Kind::File);
  EXPECT_EQ(fileInfo(join(join(dir, chapter), inner[0].name)).size, 5u);
}

#ifndef _WIN32
// A Linux name is bytes: one that is not UTF-8 goes through the string as it is.
TEST_F(Files, ALinuxNameThatIsNotTextKeepsItsBytes) {
  const std::string latin1 = "caf\xE9.txt";
  put(latin1, "x");
  std::error_code ec;
  const auto names = listFolder(dir, ec);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].name, latin1);
  EXPECT_EQ(fromPath(toPath(latin1)), latin1);
  File f = File::open(join(dir, names[0].name), File::Mode::Read, ec);
  EXPECT_TRUE(f) << ec.message();
}

// Links count as what they name; a FIFO or a broken link is neither file nor
// folder, and opening a FIFO does not wait for a writer.
TEST_F(Files, KindsThroughLinksAndOfSpecialFiles) {
  put("sub/a.txt", "a");
  std::filesystem::create_symlink("sub", toPath(join(dir, "tosub")));
  std::filesystem::create_symlink("sub/a.txt", toPath(join(dir, "toa")));
  std::filesystem::create_symlink("nowhere", toPath(join(dir, "broken")));
  ASSERT_EQ(::mkfifo(join(dir, "fifo").c_str(), 0600), 0);
  std::error_code ec;
  std::map<std::string, Kind> kinds;
  for (const auto& e : listFolder(dir, ec)) kinds[e.name] = e.kind;
  EXPECT_EQ(kinds, (std::map<std::string, Kind>{{"broken", Kind::Other},
                                                {"fifo", Kind::Other},
                                                {"sub", Kind::Folder},
                                                {"toa", Kind::File},
                                                {"tosub", Kind::Folder}}));
  File fifo = File::open(join(dir, "fifo"), File::Mode::Read, ec);
  ASSERT_TRUE(fifo) << ec.message();
  EXPECT_EQ(fifo.info(ec).kind, Kind::Other);
  // A new file is never made through a link.
  EXPECT_FALSE(File::open(join(dir, "broken"), File::Mode::CreateNew, ec));
  EXPECT_FALSE(std::filesystem::exists(toPath(join(dir, "nowhere"))));
}
#endif

TEST_F(Files, MissingThingsSayWhy) {
  std::error_code ec;
  EXPECT_EQ(fileInfo(join(dir, "none"), ec).kind, Kind::Missing);
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(listFolder(join(dir, "none"), ec).empty());
  EXPECT_TRUE(ec);
  EXPECT_FALSE(File::open(join(dir, "none"), File::Mode::Read, ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_EQ(fileInfo(dir).kind, Kind::Folder);
}

// Reads at an offset leave no position behind; a short read at the end.
TEST_F(Files, ReadsAtAnOffset) {
  const std::string path = put("f.txt", "0123456789");
  std::error_code ec;
  File f = File::open(path, File::Mode::Read, ec);
  ASSERT_TRUE(f);
  char buf[8] = {};
  EXPECT_EQ(f.readAt(buf, 3, 4, ec), 3u);
  EXPECT_EQ(std::string(buf, 3), "456");
  EXPECT_EQ(f.readAt(buf, 8, 7, ec), 3u);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(f.readAt(buf, 8, 20, ec), 0u);
  EXPECT_FALSE(ec);
}

// A file appended to through two handles: each write lands at the end, and
// truncation takes a part back.
TEST_F(Files, AppendsLandAtTheEndWhoeverWrites) {
  const std::string path = join(dir, "log");
  std::error_code ec;
  File a = File::open(path, File::Mode::ReadAppend, ec), b = File::open(path, File::Mode::ReadAppend, ec);
  ASSERT_TRUE(a && b) << ec.message();
  std::size_t n = 0;
  ASSERT_TRUE(a.write("one\n", n, ec));
  ASSERT_TRUE(b.write("two\n", n, ec));
  ASSERT_TRUE(a.write("three\n", n, ec));
  EXPECT_EQ(a.info(ec).size, 14u);
  ASSERT_TRUE(b.truncate(8, ec)) << ec.message();
  char buf[16] = {};
  EXPECT_EQ(a.readAt(buf, sizeof buf, 0, ec), 8u);
  EXPECT_EQ(std::string(buf, 8), "one\ntwo\n");
}

// The full-disc seam: what fits is written, then no_space_on_device.
TEST_F(Files, TheFullDiscSeamCutsAWrite) {
  std::error_code ec;
  File f = File::open(join(dir, "log"), File::Mode::ReadAppend, ec);
  failWritesAfterForTests(5);
  std::size_t n = 0;
  EXPECT_FALSE(f.write("0123456789", n, ec));
  failWritesAfterForTests(-1);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(ec, std::errc::no_space_on_device);
  EXPECT_EQ(f.info(ec).size, 5u);
}

// An exclusive lock keeps a second handle out until it is let go; shared
// locks go together.
TEST_F(Files, LocksBetweenTwoHandles) {
  const std::string path = put("lock", "data");
  std::error_code ec;
  File a = File::open(path, File::Mode::Read, ec), b = File::open(path, File::Mode::Read, ec);
  ASSERT_EQ(a.lock(true, std::chrono::milliseconds(0)), File::Lock::Held);
  EXPECT_EQ(b.lock(false, std::chrono::milliseconds(20)), File::Lock::Busy);
  // The lock stops no reader.
  char buf[4];
  EXPECT_EQ(b.readAt(buf, 4, 0, ec), 4u);
  a.close();
  EXPECT_EQ(b.lock(false, std::chrono::milliseconds(0)), File::Lock::Held);
  File c = File::open(path, File::Mode::Read, ec);
  EXPECT_EQ(c.lock(false, std::chrono::milliseconds(0)), File::Lock::Held);
}

// Identity and modification time: the same file by path and by handle; a
// file put in its place by a replace is another, even while the old one is open.
TEST_F(Files, AReplacedFileIsAnotherFile) {
  const std::string path = put("journal", "old\n");
  std::error_code ec;
  File old = File::open(path, File::Mode::Read, ec);
  ASSERT_TRUE(old);
  const FileInfo before = old.info(ec);
  EXPECT_EQ(before.id, fileInfo(path).id);
  EXPECT_EQ(before.mtimeNs, fileInfo(path).mtimeNs);
  EXPECT_GT(before.mtimeNs, std::int64_t{1'600'000'000} * 1'000'000'000);

  std::string freshName;
  File fresh = createBeside(path, freshName, ec);
  ASSERT_TRUE(fresh) << ec.message();
  std::size_t n = 0;
  ASSERT_TRUE(fresh.write("new!\n", n, ec));
  fresh.close();
  ASSERT_TRUE(replaceFile(freshName, path, ec)) << ec.message();
  EXPECT_NE(fileInfo(path).id, before.id);
  EXPECT_EQ(fileInfo(path).size, 5u);
  EXPECT_EQ(fileInfo(freshName).kind, Kind::Missing);
  char buf[4];
  EXPECT_EQ(old.readAt(buf, 4, 0, ec), 4u) << "the old file stays readable through its handle";
  EXPECT_EQ(std::string(buf, 4), "old\n");
}

// A whole file written in a folder is a new file there: one that was there
// is replaced, and a link in its place is replaced too, never written
// through, so what it points to outside the folder stays as it was.
TEST_F(Files, WritingWholeReplacesWhatIsThereNeverThroughALink) {
  std::error_code ec;
  const std::string fresh = join(dir, "fresh.txt"), old = put("old.txt", "old contents, longer\n");
  ASSERT_TRUE(writeWhole(fresh, "one\r\n", ec)) << ec.message();
  ASSERT_TRUE(writeWhole(old, "two\r\n", ec)) << ec.message();
  const auto read = [](const std::string& path) {
    std::ifstream in(toPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(fresh), "one\r\n");
  EXPECT_EQ(read(old), "two\r\n");
  EXPECT_EQ(listFolder(dir, ec).size(), 2u) << "nothing is left beside them";
  // A folder that is not there: refused, nothing made.
  EXPECT_FALSE(writeWhole(join(dir, "absent/x.txt"), "x", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
#ifndef _WIN32
  const std::string victim = put("outside/victim.txt", "precious\n");
  std::filesystem::create_directory(toPath(join(dir, "lesson")));
  const std::string linked = join(dir, "lesson/ex.txt"), dangling = join(dir, "lesson/Flash.txt");
  std::filesystem::create_symlink("../outside/victim.txt", toPath(linked));
  std::filesystem::create_symlink("../outside/new.txt", toPath(dangling));
  ::chmod(victim.c_str(), 04755);
  ASSERT_TRUE(writeWhole(linked, "lesson\r\n", ec)) << ec.message();
  ASSERT_TRUE(writeWhole(dangling, "flash\r\n", ec)) << ec.message();
  EXPECT_EQ(read(victim), "precious\n");
  EXPECT_FALSE(std::filesystem::exists(toPath(join(dir, "outside/new.txt"))));
  EXPECT_EQ(fileInfo(linked).kind, Kind::File);
  EXPECT_FALSE(std::filesystem::is_symlink(toPath(linked)));
  EXPECT_EQ(read(linked), "lesson\r\n");
  EXPECT_EQ(read(dangling), "flash\r\n");
  // Permissions: a plain file's are kept; a new file, or one in a link's
  // place, gets a new file's, not those of the link's target.
  const auto mode = [](const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(mode(linked), 0666u & ~mask);
  EXPECT_EQ(mode(fresh), 0666u & ~mask);
  ::chmod(old.c_str(), 0640);
  ASSERT_TRUE(writeWhole(old, "three\r\n", ec)) << ec.message();
  EXPECT_EQ(mode(old), 0640u);
#endif
}

TEST(Folders, TheProgramsAndTheUsers) {
#ifdef _WIN32
  const std::string self = "platform_files_test.exe";
#else
  const std::string self = "platform_files_test";
#endif
  EXPECT_EQ(fileInfo(join(programFolder(), self)).kind, Kind::File) << programFolder();
  EXPECT_EQ(xdgFolder("/x/state/", "/home/s", ".local/state"), "/x/state");
  EXPECT_EQ(xdgFolder("relative", "/home/s", ".local/state"), "/home/s/.local/state");
  EXPECT_EQ(xdgFolder(nullptr, "/home/s/", ".local/share"), "/home/s/.local/share");
  EXPECT_EQ(xdgFolder("", "relative", ".local/share"), "");
#ifdef _WIN32
  EXPECT_NE(dataFolder("keyloft").find("keyloft"), std::string::npos);
  EXPECT_NE(stateFolder("chapterview"), dataFolder("chapterview"));
#else
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') {
    EXPECT_EQ(stateFolder("chapterview"), join(state, "chapterview"));
  }
#endif
}

TEST(Clock, LocalTimeAndItsOffset) {
  const LocalTime now = localNow();
  EXPECT_NEAR(static_cast<double>(now.seconds), static_cast<double>(std::time(nullptr)), 5.0);
  EXPECT_LE(std::abs(now.utcOffsetMinutes), 14 * 60);
#ifndef _WIN32
  const char* was = std::getenv("TZ");
  const std::string saved = was ? was : "";
  ::setenv("TZ", "XST-5:30", 1);
  ::tzset();
  EXPECT_EQ(utcOffsetMinutesAt(now.seconds), 330);
  if (was)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
#endif
}

}  // namespace
}  // namespace files
