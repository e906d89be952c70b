#pragma once
// Files written whole beside their final name and then put in its place in
// one step, so a reader sees the old file or the new one, never a part.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "file.h"
#include "paths.h"

namespace files {

// Makes a new file beside `target` under a name no one else uses;
// `name` receives that name.
File createBeside(const std::string& target, std::string& name, std::error_code& ec);

// Puts `fresh` in the place of `target` in one step (a file already there
// is replaced, even while it is open elsewhere). On Linux the new file
// takes the old one's permissions.
bool replaceFile(const std::string& fresh, const std::string& target, std::error_code& ec);

// Writes `bytes` as the file `target`, whatever lies there: a new file is
// made beside it (never opened through a link) and then put in its place,
// so a link named `target` is itself replaced and whatever it pointed to is
// never touched. The file keeps the permissions of a plain file it replaces,
// else gets those of any new file (0666 less the umask). Nothing is left
// beside it when it fails.
bool writeWhole(const std::string& target, std::string_view bytes, std::error_code& ec);

bool removeFile(const std::string& path, std::error_code& ec);

// Makes the folder and those above it; true when it is there. The standard
// library does it alike on both systems.
inline bool makeFolders(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::filesystem::create_directories(toPath(folder), ec);
  return !ec;
}

}  // namespace files
