#pragma once
// Runs a program to its end and keeps what it wrote: the tools' tests start
// the real tool. Builds for Linux and Windows (runprogram_linux.cpp,
// runprogram_win.cpp); no Qt.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace suitetest {

struct CommandRun {
  int status;       // the exit code; -1 when it did not exit by itself or could not start
  std::string out;  // as text: lines end in \n on Windows too
};

struct RunOptions {
  RunOptions(std::filesystem::path folder = {}, std::vector<std::string> env = {}, bool withErrors = true)
      : folder(std::move(folder)), env(std::move(env)), withErrors(withErrors) {}
  std::filesystem::path folder;  // the working folder; the test's own when empty
  std::vector<std::string> env;  // NAME=value set, or NAME= unset, for the program alone
  bool withErrors;               // standard error joins out; otherwise it is dropped
};

// `program` started with `args` (UTF-8 text on Windows, bytes as they are on
// Linux), no shell in between, so nothing in them needs quoting.
CommandRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// A command line run by the system's shell (/bin/sh, or cmd.exe on Windows)
// to its end, with what it wrote to standard output.
CommandRun runCommand(const std::string& command);

}  // namespace suitetest
