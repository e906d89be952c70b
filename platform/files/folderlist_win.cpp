#include "fileinfo.h"
#include "folderlist.h"
#include "win_common.h"

namespace files {

std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::vector<FolderEntry> out;
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileW(win::wide(join(folder, "*")).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    // An empty folder still has "." and "..", so no file found means no folder.
    ec = win::errorFrom(err == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : err);
    return out;
  }
  do {
    const std::wstring name(found.cFileName);
    if (name == L"." || name == L"..") continue;
    FolderEntry e{win::utf8(name), Kind::Other};
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A link counts as what it names.
      std::error_code ignored;
      e.kind = fileInfo(join(folder, e.name), ignored).kind;
      if (e.kind == Kind::Missing) e.kind = Kind::Other;
    } else {
      e.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
    }
    out.push_back(std::move(e));
  } while (FindNextFileW(h, &found));
  const DWORD err = GetLastError();
  if (err != ERROR_NO_MORE_FILES) ec = win::errorFrom(err);
  FindClose(h);
  return out;
}

}  // namespace files
