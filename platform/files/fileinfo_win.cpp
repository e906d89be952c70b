#include "fileinfo.h"
#include "win_common.h"

namespace files {

FileInfo fileInfo(const std::string& path, std::error_code& ec) {
  ec.clear();
  // Opened for its attributes only, sharing everything: it disturbs no one.
  const HANDLE h = CreateFileW(win::wide(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ec = win::lastError();
    return {};
  }
  FileInfo out = win::infoFrom(h, ec);
  CloseHandle(h);
  return out;
}

}  // namespace files
