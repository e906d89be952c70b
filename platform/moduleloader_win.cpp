#include <windows.h>

#include "moduleloader.h"

namespace modules {

namespace {

std::string lastError() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n ? std::wstring(text, n) : L"error " + std::to_wstring(code);
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
    wide.pop_back();
  const std::u8string utf8 = std::filesystem::path(wide).u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

void* ModuleLoader::open() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (entry_) return entry_;
  const std::filesystem::path file = fileLocked();
  // The DLLs the module needs come from its own folder first (the Qt
  // libraries beside the program), never from the working folder; the path
  // is absolute, as that search asks.
  HMODULE handle = LoadLibraryExW(std::filesystem::absolute(file).c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!handle) {
    complain(shownPath(file) + ": " + lastError());
    return nullptr;
  }
  void* entry = reinterpret_cast<void*>(GetProcAddress(handle, entrySymbol_));
  if (!entry) {
    // Left open, as an opened module is (see the header).
    complain(shownPath(file) + ": not the " + what_ + " module (no " + entrySymbol_ + ")");
    return nullptr;
  }
  entry_ = entry;
  problem_.clear();
  return entry_;
}

}  // namespace modules
