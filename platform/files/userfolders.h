#pragma once
// Where a program keeps what it adds for the student: the data folder
// (Keyloft's run history) and the state folder (Chapterview's places).
// Linux: $XDG_DATA_HOME/<program> and $XDG_STATE_HOME/<program>, else
// ~/.local/share/<program> and ~/.local/state/<program>.
// Windows: %APPDATA%\<program> and %LOCALAPPDATA%\<program>.
// Empty when the system gives no such folder; then nothing is kept.
#include <string>
#include <string_view>

namespace files {

std::string dataFolder(std::string_view program);
std::string stateFolder(std::string_view program);

// The XDG rule on its own: `value` when it is an absolute path, else
// `home` + "/" + `underHome` when home is absolute, else empty.
inline std::string xdgFolder(const char* value, const char* home, std::string_view underHome) {
  std::string folder;
  if (value && value[0] == '/') {
    folder = value;
  } else if (home && home[0] == '/') {
    folder = home;
    if (folder.back() != '/') folder += '/';
    folder.append(underHome);
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace files
