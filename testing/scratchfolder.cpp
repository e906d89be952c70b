/*
 * Ties a temporary folder's life to an object: the constructor keeps the path makeScratchFolder
 * returns, write() puts files below it through writeFile, and the destructor passes it to
 * removeTree.
 */
#include "scratchfolder.h"

#include <fstream>
#include <string>
#include <system_error>

namespace suitetest {

ScratchFolder::ScratchFolder(const std::string& prefix, Place place)
    : path_(makeScratchFolder(prefix, place)) {}

ScratchFolder::~ScratchFolder() {
  removeTree(path_);
}

std::filesystem::path ScratchFolder::write(const std::filesystem::path& rel, const std::string& bytes) const {
  const std::filesystem::path file = path_ / rel;
  writeFile(file, bytes);
  return file;
}

std::filesystem::path u8path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string u8string(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The stream is a temporary, so it is flushed and closed at this semicolon, before a caller can
  // open the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace suitetest
