
#include "replace.h"
#include "win_common.h"

namespace files {

bool replaceFile(const std::string& fresh, const std::string& target, std::error_code& ec) {
  ec.clear();
  const std::wstring from = win::wide(fresh), to = win::wide(target);
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD err = GetLastError();
  // Some file systems refuse a rename onto an open file; ReplaceFileW swaps the contents instead.
  if (err == ERROR_ACCESS_DENIED &&
      ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return true;
  ec = win::errorFrom(err);
  return false;
}

bool writeWhole(const std::string& target, std::string_view bytes, std::error_code& ec) {
  std::string fresh;
  File f = createBeside(target, fresh, ec);
  if (!f) return false;
  std::size_t written = 0;
  bool ok = f.write(bytes, written, ec) && f.sync(ec);
  f.close();
  // MoveFileExW replaces a link at the target, never what it points to.
  if (ok) ok = replaceFile(fresh, target, ec);
  if (!ok) DeleteFileW(win::wide(fresh).c_str());
  return ok;
}

bool removeFile(const std::string& path, std::error_code& ec) {
  ec.clear();
  if (DeleteFileW(win::wide(path).c_str())) return true;
  ec = win::lastError();
  return false;
}

}  // namespace files
