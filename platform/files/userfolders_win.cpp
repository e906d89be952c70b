/*
 * Asks the shell for the user's roaming or local data folder, creating it if absent, and gives an
 * empty string on failure.
 */
#include <shlobj.h>

#include "userfolders.h"
#include "win_common.h"

namespace files {

namespace {

std::string known(REFKNOWNFOLDERID id, std::string_view program) {
  PWSTR path = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path) == S_OK && path)
    out = join(win::utf8(path), program);
  // Freed on failure too; a null pointer is harmless here.
  CoTaskMemFree(path);
  return out;
}

}  // namespace

std::string dataFolder(std::string_view program) {
  return known(FOLDERID_RoamingAppData, program);
}

std::string stateFolder(std::string_view program) {
  return known(FOLDERID_LocalAppData, program);
}

}  // namespace files
