#pragma once
// The folder that holds the running program, as native bytes: both programs
// and the checkers read their content from beside themselves, wherever the
// folder was copied. No Qt, so the command-line checkers use it too.
#include <filesystem>

namespace programfolder {

// Qt spells the program's path as text, which loses a folder name that is
// not valid text; the link to the running program keeps its bytes.
std::filesystem::path path();

}  // namespace programfolder
