#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "scratchfolder.h"

namespace suitetest {
namespace {

// The \\?\ form: no limit of 260 characters on how deep a tree goes, and
// names such as "con" or a trailing dot are taken as they are.
std::wstring longForm(const std::filesystem::path& path) {
  std::wstring p = std::filesystem::absolute(path).wstring();
  for (wchar_t& c : p)
    if (c == L'/') c = L'\\';
  if (p.rfind(L"\\\\?\\", 0) == 0) return p;
  if (p.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + p.substr(2);
  return L"\\\\?\\" + p;
}

// Read-only is cleared first: Windows refuses to delete such a file or folder.
bool removeAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  // A link or junction to a folder is removed as the link, never entered.
  if (folder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back(name);
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    bool ok = true;
    for (const std::wstring& name : entries) ok = removeAt(path + L"\\" + name) && ok;
    return RemoveDirectoryW(path.c_str()) && ok;
  }
  if (folder) return RemoveDirectoryW(path.c_str());
  return DeleteFileW(path.c_str());
}

}  // namespace

bool removeTree(const std::filesystem::path& path) {
  if (path.empty()) return true;
  const std::wstring p = longForm(path);
  if (GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES) return true;  // nothing there
  return removeAt(p);
}

// Windows has no limit of the kind ShortPath is for: the temp folder serves both.
std::filesystem::path makeScratchFolder(const std::string& prefix, ScratchFolder::Place) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device seed;
  std::mt19937 pick(seed());
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // CreateDirectoryW fails on a name that is taken, so the folder is ours alone.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 6; ++i) name += letters[pick() % (sizeof letters - 1)];
    const std::filesystem::path folder = base / u8path(name);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace suitetest
