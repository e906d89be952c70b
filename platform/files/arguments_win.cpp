// windows.h (through win_common.h) before the shell's header, which needs its types.
#include "win_common.h"

#include <shellapi.h>

#include "arguments.h"

namespace files {

std::vector<std::string> arguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  // Should the system not split it, argv is still better than nothing.
  if (!wide || n != argc) {
    if (wide) LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(win::utf8(wide[i]));
  LocalFree(wide);
  return out;
}

}  // namespace files
