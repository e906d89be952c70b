#pragma once
// Files written whole beside their final name and then put in its place in
// one step, so a reader sees the old file or the new one, never a part.
#include <string>
#include <system_error>

#include "file.h"

namespace files {

// Makes a new file beside `target` under a name no one else uses;
// `name` receives that name.
File createBeside(const std::string& target, std::string& name, std::error_code& ec);

// Puts `fresh` in the place of `target` in one step (a file already there
// is replaced, even while it is open elsewhere). On Linux the new file
// takes the old one's permissions.
bool replaceFile(const std::string& fresh, const std::string& target, std::error_code& ec);

bool removeFile(const std::string& path, std::error_code& ec);

// Makes the folder and those above it; true when it is there.
bool makeFolders(const std::string& folder, std::error_code& ec);

}  // namespace files
