#pragma once
// The command line as UTF-8. On Windows main's argv holds the ANSI code
// page's guess at each argument (a Cyrillic folder name becomes "?????"),
// so the arguments are taken from the wide command line instead; on Linux
// they are argv as given, bytes and all.
#include <string>
#include <vector>

namespace files {

std::vector<std::string> arguments(int argc, char** argv);

}  // namespace files
