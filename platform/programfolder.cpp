/*
 * Converts what files::programFolder() returns to a filesystem path, afresh at each call.
 */
#include "programfolder.h"

#include "executablefolder.h"
#include "paths.h"

namespace programfolder {

std::filesystem::path path() {
  return files::toPath(files::programFolder());
}

}  // namespace programfolder
