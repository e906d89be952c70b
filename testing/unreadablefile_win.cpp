#include <windows.h>

#include "unreadablefile.h"

namespace suitetest {

UnreadableFile::UnreadableFile(const std::filesystem::path& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // Some bytes, so that the file is not taken for an empty one.
  DWORD written = 0;
  WriteFile(h, "locked\r\n", 8, &written, nullptr);
  held_ = h;
  made_ = true;
}

UnreadableFile::~UnreadableFile() {
  if (held_) CloseHandle(static_cast<HANDLE>(held_));
}

}  // namespace suitetest
