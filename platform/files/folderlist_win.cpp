#include "fileinfo.h"
#include "folderlist.h"
#include "win_common.h"

namespace files {
namespace {

// Whether a plain file stands where a folder on the way to `path` should be.
bool throughAFile(const std::string& path) {
  std::string at = path;
  for (std::size_t cut; (cut = at.find_last_of("/\\")) != std::string::npos && cut > 0;) {
    at.resize(cut);
    const DWORD a = GetFileAttributesW(win::wide(at).c_str());
    if (a != INVALID_FILE_ATTRIBUTES) return !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  return false;
}

}  // namespace

std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::vector<FolderEntry> out;
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileW(win::wide(join(folder, "*")).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    // An empty folder still has "." and "..", so no file found means no
    // folder. Windows says "path not found" for a file in the folder's
    // place, or on the way to it, as for nothing there at all; Linux's
    // answer (ENOTDIR) tells the student more.
    const DWORD attributes = GetFileAttributesW(win::wide(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      ec = std::make_error_code(std::errc::not_a_directory);
    else if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_PATH_NOT_FOUND &&
             throughAFile(folder))
      ec = std::make_error_code(std::errc::not_a_directory);
    else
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
