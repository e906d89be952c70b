#include <windows.h>

#include <string>
#include <system_error>

#include "programfolder.h"

namespace programfolder {

std::filesystem::path path() {
  // The name can be longer than MAX_PATH: grow until it fits.
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) break;
    if (n < exe.size()) {
      exe.resize(n);
      return std::filesystem::path(exe).parent_path();
    }
    exe.resize(exe.size() * 2);
  }
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

}  // namespace programfolder
