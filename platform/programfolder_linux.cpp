#include <system_error>

#include "programfolder.h"

namespace programfolder {

std::filesystem::path path() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  // No /proc: the folder the program was started from is the best guess.
  return std::filesystem::current_path(ec);
}

}  // namespace programfolder
