// keyloft-check [folder]: reports every fault of a Keyloft lesson folder at
// once. The folder may also be a Keyloft folder, whose tt is then checked.
// Without a folder it checks the lesson Keyloft would read: the tt folder
// beside this tool, or, when the tool lies in the suite's tools/ folder,
// ../Keyloft/tt. Exit status: 0 when Keyloft takes the lesson
// (warnings may remain), 1 when it would refuse it, 2 on a wrong command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "lessoncheck.h"
#include "programfolder.h"

namespace fs = std::filesystem;

namespace {

fs::path defaultFolder() {
  std::error_code ec;
  const fs::path dir = programfolder::path();
  if (fs::is_directory(dir / "tt", ec)) return dir / "tt";
  return dir.parent_path() / "Keyloft" / "tt";
}

int usage() {
  std::fputs("usage: keyloft-check [lesson-folder | Keyloft-folder]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder;
  if (argc > 2) return usage();
  if (argc == 2) {
    const std::string arg = argv[1];
    if (arg == "-h" || arg == "--help") {
      usage();
      return 0;
    }
    if (arg.size() > 1 && arg[0] == '-') return usage();
    folder = arg;
    // Named by the program's folder rather than the lesson's.
    std::error_code ec;
    if (!fs::exists(folder / "ex.txt", ec) && fs::is_directory(folder / "tt", ec)) folder /= "tt";
  } else {
    folder = defaultFolder();
  }
  const auto findings = keyloft::checkLessonFolder(folder);
  std::fputs(check::formatReport(findings).c_str(), stdout);
  // Before any exit-time checker of the build can end the process first.
  std::fflush(stdout);
  return check::anyError(findings) ? 1 : 0;
}
