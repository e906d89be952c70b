#pragma once
// A file that lists as a plain file but whose bytes cannot be read, for the
// tests of what a program says then. Each system has its own: on Linux a link
// to /proc/self/mem, which opens but fails every read at offset 0 with EIO
// (for root too); on Windows a file this process holds open without sharing,
// so that every other open fails with a sharing violation.
#include <filesystem>

namespace suitetest {

class UnreadableFile {
 public:
  explicit UnreadableFile(const std::filesystem::path& path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  // False when the file could not be made so.
  bool made() const { return made_; }

 private:
  bool made_ = false;
  [[maybe_unused]] void* held_ = nullptr;  // Windows: the handle that keeps others out
};

}  // namespace suitetest
