#include <filesystem>
#include <string>
#include <system_error>

#include "executablefolder.h"
#include "win_common.h"

namespace files {

std::string programFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) break;
    if (n < name.size()) {
      name.resize(n);
      return fromPath(std::filesystem::path(name).parent_path());
    }
    name.resize(name.size() * 2);
  }
  std::error_code ec;
  return fromPath(std::filesystem::current_path(ec));
}

}  // namespace files
