#pragma once
// A library of the program's own beside it, opened at its first use: parts
// that bring in many system libraries (the media framework, the chart) cost
// a program's start nothing until they are wanted. Found through the
// program's own folder, as its data is; opened once and kept to the end,
// since closing a library that brought others in may run their ends under
// objects still alive. A module that is missing, is no library, or lacks its
// entry point gives no entry, and says why once on stderr and in problem().
//
// Program and module are built together from one header of the module's:
// the entry takes the interface number it was built for and refuses (returns
// nothing) when the caller's differs; the caller then says refused().
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace modules {

class ModuleLoader {
 public:
  // `what` names the module in messages ("media", "progress").
  ModuleLoader(const char* what, const char* fileName, const char* entrySymbol)
      : what_(what), fileName_(fileName), entrySymbol_(entrySymbol) {}

  // The module's entry point, or nullptr when it cannot be opened. Tried
  // again at each call until it opens: the file may turn up meanwhile.
  template <class Entry>
  Entry entry() {
    return reinterpret_cast<Entry>(open());
  }
  // The entry refused the interface it was given.
  void refused();

  // The file opened: fileName in the program's folder unless set otherwise
  // (tests; an empty path is the program folder's again). Has no effect
  // once the module has opened.
  std::filesystem::path file() const;
  void setFile(std::filesystem::path file);

  // Why the last try gave no module, in a sentence; empty once it opened.
  std::string problem() const;

 private:
  void* open();
  std::filesystem::path fileLocked() const;
  void complain(const std::string& why);
  // A path in a message: its bytes on Linux, UTF-8 on Windows.
  static std::string shownPath(const std::filesystem::path& p);

  const char* what_;
  const char* fileName_;
  const char* entrySymbol_;
  mutable std::mutex lock_;
  std::optional<std::filesystem::path> chosen_;
  void* entry_ = nullptr;
  std::string problem_;
  std::string lastSaid_;
};

}  // namespace modules
