#pragma once
// The one temporary folder of the suite's tests. No Qt, so the headless
// tests use it as well. Builds for Linux and Windows: what differs (making a
// unique folder, removing a tree whatever it holds) is in the _linux and _win
// sources.
#include <filesystem>
#include <string>
#include <string_view>

namespace suitetest {

// A new, empty folder below the system's temp folder, removed with all it
// holds when this goes: names that are not text, read-only files and folders
// (made writable on the way down), links (removed, never followed).
// QTemporaryDir leaves such trees behind. path() is empty when no folder
// could be made.
class ScratchFolder {
 public:
  // Where the folder is made. A Unix socket's path may hold 108 bytes, so a
  // folder for sockets (a runtime folder of a sound server, a compositor, a
  // message bus) lies in a short folder below /tmp, whatever the path of the
  // checkout and so of TMPDIR.
  enum class Place { TempFolder, ShortPath };

  explicit ScratchFolder(const std::string& prefix = "suitetest", Place place = Place::TempFolder);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Joins rel (native bytes) to path().
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

  // Writes the bytes exactly as given (no line-end translation), folders made
  // on the way; returns the file's path.
  std::filesystem::path write(const std::filesystem::path& rel, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// A path from UTF-8 text, and back: a char string given to a path is read in
// the ANSI code page on Windows, which has no Cyrillic, say. On Linux both keep
// the bytes as they are, text or not.
std::filesystem::path u8path(std::string_view utf8);
std::string u8string(const std::filesystem::path& path);

// A new, empty folder below the system's temp folder named prefix-XXXXXX;
// empty when none could be made.
std::filesystem::path makeScratchFolder(const std::string& prefix,
                                        ScratchFolder::Place place = ScratchFolder::Place::TempFolder);

// Removes the file, link or whole tree at `path`, byte names and all, as
// ScratchFolder does. False when something could not be removed.
bool removeTree(const std::filesystem::path& path);

// The bytes exactly as given, over whatever was there; folders are made on the way.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace suitetest
