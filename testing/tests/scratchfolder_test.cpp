// The scratch folder on either system: names outside the ANSI code page,
// read-only files and folders, bytes written exactly.
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "unreadablefile.h"

namespace fs = std::filesystem;

namespace {

TEST(ScratchFolder, GoesWithAllItHoldsReadOnlyAndCyrillicNamesIncluded) {
  fs::path root;
  {
    const suitetest::ScratchFolder dir("scratch");
    root = dir.path();
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(fs::is_directory(root));
    const fs::path file = dir.write(suitetest::u8path("03 Урок/ёлка в лесу.txt"), "x");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(suitetest::u8string(file.filename()), "ёлка в лесу.txt");
    fs::permissions(file, fs::perms::owner_read);
    const fs::path folder = root / "read-only";
    dir.write("read-only/inner.txt", "y");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(root));
}

TEST(ScratchFolder, WritesTheBytesAsGivenAndRemovesAFileOrNothing) {
  const suitetest::ScratchFolder dir("scratch");
  const fs::path file = dir.write("deep/er/f.txt", std::string("a\r\nb\n\0c", 7));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("a\r\nb\n\0c", 7));
  in.close();
  EXPECT_TRUE(suitetest::removeTree(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(suitetest::removeTree(dir / "never-was"));
  // Two at once never share a folder.
  const suitetest::ScratchFolder a("same"), b("same");
  EXPECT_NE(a.path(), b.path());
}

// Listed as a plain file, yet nothing in it can be read, on either system;
// the folder holding it still goes.
TEST(UnreadableFile, ListsAsAFileButGivesNoBytes) {
  const suitetest::ScratchFolder dir("scratch");
  {
    const suitetest::UnreadableFile held(dir / "held.txt");
    ASSERT_TRUE(held.made());
    EXPECT_TRUE(fs::is_regular_file(dir / "held.txt"));
    std::ifstream in(dir / "held.txt", std::ios::binary);
    char c = 0;
    EXPECT_FALSE(in && in.read(&c, 1)) << "a byte was read";
  }
  EXPECT_TRUE(suitetest::removeTree(dir / "held.txt"));
}

}  // namespace
