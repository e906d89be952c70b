// chapterview-check [folder] [--probe]: reports what is missing, unlisted or
// unreadable in a Chapterview folder. Without a folder it checks the folder
// this tool lies in when that holds a read-me, else ../Chapterview (the
// tool's place in the suite's tools/ folder). --probe also opens every listed
// media file with the player's media backend, headless. Exit status: 0 when
// nothing is in error (warnings may remain), 1 when something is, 2 on a
// wrong command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "arguments.h"
#include "commandline.h"
#include "contentcheck.h"
#include "executablefolder.h"
#include "fileinfo.h"
#include "paths.h"
#include "probe.h"

namespace {

std::string defaultFolder() {
  const std::string dir = files::programFolder();
  if (files::fileInfo(files::join(dir, "readMe1st.txt")).kind != files::Kind::Missing) return dir;
  return files::join(files::fromPath(files::toPath(dir).parent_path()), "Chapterview");
}

constexpr const char* kHelp =
    "Usage: %s [CONTENT-FOLDER] [--probe]\n"
    "Report what is missing, unlisted or unreadable in a Chapterview folder.\n"
    "\n"
    "One problem per line, as FILE:LINE: error|warning: TEXT.\n"
    "\n"
    "Without a folder, the folder this tool lies in is checked when it holds\n"
    "readMe1st.txt, or else ../Chapterview.\n"
    "\n"
    "Options:\n"
    "      --probe    also open every listed media file with the player's media\n"
    "                 backend (no display or sound device needed)\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when nothing is in error (warnings may remain), 1 when\n"
    "something is, 2 on a wrong command line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  bool probe = false;
  const std::vector<std::string> args = files::arguments(argc, argv);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--probe")
      probe = true;
    else if (commandline::isHelp(arg.c_str()))
      return commandline::printHelp(argv, kHelp);
    else if (commandline::isVersion(arg.c_str()))
      return commandline::printVersion(argv);
    else if (arg.size() > 1 && arg[0] == '-')
      return commandline::refuse(argv, "unrecognized option", arg.c_str());
    else if (!folder.empty())
      return commandline::refuse(argv, "more than one folder given:", arg.c_str());
    else
      folder = arg;
  }
  if (folder.empty()) folder = defaultFolder();

  std::vector<check::Finding> findings;
  if (probe) {
    auto probed = chapterview::checkProbingMedia(argc, argv, folder);
    if (!probed)
      return commandline::refuse(argv, "this build has no media backend to open files with:", "--probe");
    findings = std::move(*probed);
  } else {
    findings = chapterview::checkContentFolder(folder);
  }
  std::fputs(check::formatReport(findings).c_str(), stdout);
  // Before any exit-time checker of the build can end the process first.
  std::fflush(stdout);
  return check::anyError(findings) ? 1 : 0;
}
