/*
 * Places a link at the path, reports failure through made(), and never removes the link.
 */
#include <system_error>

#include "unreadablefile.h"

namespace suitetest {

UnreadableFile::UnreadableFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_symlink("/proc/self/mem", path, ec);
  made_ = !ec;
}

UnreadableFile::~UnreadableFile() = default;

}  // namespace suitetest
