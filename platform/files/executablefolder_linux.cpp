#include <filesystem>
#include <system_error>

#include "executablefolder.h"
#include "paths.h"

namespace files {

std::string programFolder() {
  std::error_code ec;
  // Qt spells the program's path as text, which loses a folder name that is
  // not valid text; the link to the running program keeps its bytes.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return fromPath(exe.parent_path());
  // No /proc: the folder the program was started from is the best guess.
  return fromPath(std::filesystem::current_path(ec));
}

}  // namespace files
