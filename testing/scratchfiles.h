#pragma once
// For tests that lay out folders on disk and run command-line tools on them.
// No Qt, so the headless tests can use it as well.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "scratchfolder.h"

namespace suitetest {

// Every `from` in `text` becomes `to`: reports name a scratch folder that
// differs from run to run, and the expected text must not.
inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

struct CommandRun {
  int status;  // the exit code; -1 when it did not exit by itself
  std::string out;
};

// A shell command line run to its end, with what it wrote to standard output.
inline CommandRun runCommand(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  CommandRun r{-1, {}};
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int raw = p ? pclose(p) : -1;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace suitetest
