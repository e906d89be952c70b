// The scratch folder goes with everything a test may leave in it on Linux:
// names that are not text, folders without rights, links, whose targets stay.
#include "scratchfolder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(ScratchFolder, GoesWithAllItHoldsWhateverTheNamesAndRights) {
  suitetest::ScratchFolder outside("outside");
  const fs::path kept = outside.write("kept.txt", "stays");
  fs::path root;
  {
    const suitetest::ScratchFolder dir("scratch");
    root = dir.path();
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(fs::is_directory(root));
    // A Latin-1 name and a name with a byte that is never UTF-8.
    const fs::path odd = root / "\xC9l\xE8ve" / "\xFF\xFE";
    const fs::path file = dir.write(odd / "deep" / "ro.txt", "read-only");
    ASSERT_TRUE(fs::exists(file));
    ASSERT_EQ(chmod(file.c_str(), 0400), 0);
    ASSERT_EQ(chmod(file.parent_path().c_str(), 0500), 0);  // cannot be emptied as it is
    fs::create_directories(root / "locked" / "inner");
    dir.write("locked/inner/x", "x");
    ASSERT_EQ(chmod((root / "locked" / "inner").c_str(), 0), 0);
    ASSERT_EQ(chmod((root / "locked").c_str(), 0), 0);
    // Links are removed, never followed into what they point to.
    fs::create_directory_symlink(outside.path(), root / "link-to-outside");
    fs::create_symlink(kept, root / "link-to-file");
    fs::create_symlink(root / "nowhere", root / "dangling");
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  EXPECT_TRUE(fs::exists(kept)) << "a link was followed";
}

TEST(ScratchFolder, RemoveTreeTakesAFileALinkOrNothing) {
  const suitetest::ScratchFolder dir("scratch");
  const fs::path file = dir.write("f", "x");
  fs::create_symlink(file, dir / "l");
  EXPECT_TRUE(suitetest::removeTree(dir / "l"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(suitetest::removeTree(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(suitetest::removeTree(dir / "never-was"));
}

// Sockets of a test's sound server or compositor are bound in a short folder,
// so a checkout at a long path (and so a long TMPDIR) still holds them.
TEST(ScratchFolder, AShortFolderHoldsASocketWhereverTheTempFolderLies) {
  const suitetest::ScratchFolder outer("outer");
  const fs::path deep = outer / std::string(120, 'd') / std::string(60, 'e');
  fs::create_directories(deep);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", deep.c_str(), 1);
  fs::path made;
  {
    const suitetest::ScratchFolder runtime("runtime", suitetest::ScratchFolder::Place::ShortPath);
    if (old)
      setenv("TMPDIR", saved.c_str(), 1);
    else
      unsetenv("TMPDIR");
    made = runtime.path();
    ASSERT_FALSE(made.empty());
    const std::string socketPath = (runtime / "wayland-test-4194304").native();
    sockaddr_un address{};
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(made))) << "the short folder stayed";
}

}  // namespace
