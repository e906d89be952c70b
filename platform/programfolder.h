#pragma once
// The folder that holds the running program, for the Qt side: both programs
// read their content from beside themselves, wherever the folder was copied.
// The system's answer is platform/files' (executablefolder.h).
#include <filesystem>

namespace programfolder {

std::filesystem::path path();

}  // namespace programfolder
