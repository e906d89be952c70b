/*
 * Reads the environment afresh on each call: an XDG variable that is unset, empty or relative
 * gives way to HOME, and an empty result stays empty without the program's name.
 */
#include <cstdlib>

#include "paths.h"
#include "userfolders.h"

namespace files {

namespace {

std::string under(std::string folder, std::string_view program) {
  return folder.empty() ? folder : join(folder, program);
}

}  // namespace

std::string dataFolder(std::string_view program) {
  return under(xdgFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share"), program);
}

std::string stateFolder(std::string_view program) {
  return under(xdgFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), ".local/state"), program);
}

}  // namespace files
