#pragma once
// The names of a folder with the kind of each, in the system's order (the
// caller sorts). Names are UTF-8 (native bytes on Linux, see paths.h); "."
// and ".." are left out. A link counts as what it points to, a broken link
// as Kind::Other.
#include <string>
#include <system_error>
#include <vector>

#include "fileinfo.h"

namespace files {

struct FolderEntry {
  std::string name;
  Kind kind = Kind::Other;
};

std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& ec);

}  // namespace files
