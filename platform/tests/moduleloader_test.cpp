// A module file cut short (a broken copy, a disc that filled while it was
// unpacked) is refused with a reason before it is mapped: mapping it would
// kill the program at the first page past the file's end. A file that keeps
// every loaded part still opens, whatever follows them.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "moduleloader.h"
#include "scratchfolder.h"

namespace {

namespace fs = std::filesystem;

fs::path cutCopy(const suitetest::ScratchFolder& dir, const char* name, std::uintmax_t size) {
  const fs::path to = dir / name;
  fs::copy_file(MODULE_FILE, to);
  fs::resize_file(to, size);
  return to;
}

// Where the section headers start: nothing after it is loaded.
std::uintmax_t sectionTableStart() {
  Elf64_Ehdr head{};
  std::ifstream in(MODULE_FILE, std::ios::binary);
  in.read(reinterpret_cast<char*>(&head), sizeof head);
  return head.e_shoff;
}

TEST(ModuleLoader, RefusesAFileCutShortOfItsLoadedParts) {
  const suitetest::ScratchFolder dir("moduleloader");
  const struct {
    const char* what;
    std::uintmax_t size;
  } cuts[] = {
      {"inside the file header", 40}, {"inside the program headers", 100}, {"inside the loaded parts", 8000}};
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.what);
    const fs::path file = cutCopy(dir, c.what, c.size);
    modules::ModuleLoader loader("test", "unused", "noSuchEntry");
    loader.setFile(file);
    EXPECT_EQ(loader.entry<void (*)()>(), nullptr);
    EXPECT_NE(loader.problem().find(file.native() + ": the file is cut short"), std::string::npos)
        << loader.problem();
  }
}

TEST(ModuleLoader, OpensAFileWithoutWhatIsNeverLoaded) {
  const suitetest::ScratchFolder dir("moduleloader");
  const std::uintmax_t size = fs::file_size(MODULE_FILE);
  ASSERT_GT(sectionTableStart(), 0u);
  ASSERT_LT(sectionTableStart(), size);
  const fs::path file = cutCopy(dir, "no section headers", sectionTableStart());
  modules::ModuleLoader loader("test", "unused", "noSuchEntry");
  loader.setFile(file);
  EXPECT_EQ(loader.entry<void (*)()>(), nullptr);
  // dlopen took it: only the entry point is missing.
  EXPECT_NE(loader.problem().find("(no noSuchEntry)"), std::string::npos) << loader.problem();
}

}  // namespace
