#pragma once
// The folder that holds the running program: the programs and tools read
// their content from beside themselves, wherever the folder was copied,
// never through the working folder.
#include <string>

namespace files {

// UTF-8 (native bytes on Linux); the working folder when the system cannot say.
std::string programFolder();

}  // namespace files
