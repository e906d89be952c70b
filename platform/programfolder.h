#pragma once
// The folder that holds the running program, as native bytes: both programs
// read their content from beside themselves, wherever the folder was copied.
#include <filesystem>

namespace programfolder {

// Qt spells the program's path as text, which loses a folder name that is
// not valid text; the link to the running program keeps its bytes. Qt's
// answer is the fallback where that link does not exist.
std::filesystem::path path();

}  // namespace programfolder
