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

#include "arguments.h"
#include "commandline.h"
#include "executablefolder.h"
#include "fileinfo.h"
#include "lessoncheck.h"
#include "lessonfiles.h"
#include "paths.h"

namespace fs = std::filesystem;

namespace {

std::string defaultFolder() {
  const std::string dir = files::programFolder();
  const std::string tt = files::join(dir, "tt");
  if (files::fileInfo(tt).kind == files::Kind::Folder) return tt;
  return files::join(files::join(files::fromPath(files::toPath(dir).parent_path()), "Keyloft"), "tt");
}

constexpr const char* kHelp =
    "Usage: %s [LESSON-FOLDER | KEYLOFT-FOLDER]\n"
    "Report every problem of a Keyloft lesson folder at once.\n"
    "\n"
    "One problem per line, as FILE:LINE: error|warning: TEXT. Errors are what\n"
    "Keyloft refuses; warnings are what it takes but a student will trip over.\n"
    "\n"
    "A Keyloft folder may be named in place of its tt folder. Without a folder,\n"
    "the tt folder beside this tool is checked, or else ../Keyloft/tt.\n"
    "\n"
    "Options:\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when Keyloft takes the lesson (warnings may remain), 1 when\n"
    "it would refuse it, 2 on a wrong command line.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = files::arguments(argc, argv);
  std::string folder;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (commandline::isHelp(arg.c_str())) return commandline::printHelp(argv, kHelp);
    if (commandline::isVersion(arg.c_str())) return commandline::printVersion(argv);
    if (arg.size() > 1 && arg[0] == '-') return commandline::refuse(argv, "unrecognized option", arg.c_str());
    if (!folder.empty()) return commandline::refuse(argv, "more than one folder given:", arg.c_str());
    folder = arg;
  }
  if (folder.empty()) {
    folder = defaultFolder();
  } else {
    // Named by the program's folder rather than the lesson's.
    folder = keyloft::lessonFolderNamed(folder);
  }
  const auto findings = keyloft::checkLessonFolder(folder);
  std::fputs(check::formatReport(findings).c_str(), stdout);
  // Before any exit-time checker of the build can end the process first.
  std::fflush(stdout);
  return check::anyError(findings) ? 1 : 0;
}
