/*
 * Runs child programs to their end and collects their output and exit code. runProgram builds the
 * argument and environment arrays, forks, redirects the child's output into a pipe, reads that
 * pipe until it ends and only then reaps the child. runCommand leaves the same work to popen and
 * pclose; both decode the wait status through exitCode.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runprogram.h"

namespace suitetest {
namespace {

int exitCode(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

CommandRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  CommandRun r{-1, {}};
  // Everything the child needs is made before fork: after it, only calls
  // safe in a child of a threaded process.
  std::vector<std::string> argStrings{program.native()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers borrow the strings' own buffers, so argStrings must not grow or change from
  // here until execve.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Names are compared whole: a change "PATH=/x" replaces "PATH=/bin" but leaves "PATHEXT=a"
    // alone.
    for (const std::string& o : options.env) replaced = replaced || o.substr(0, o.find('=')) == name;
    if (!replaced) envStrings.push_back(entry);
  }
  for (const std::string& o : options.env)
    if (o.find('=') + 1 < o.size()) envStrings.push_back(o);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return r;
  const int devNull = options.withErrors ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    // dup2 clears close-on-exec on the copy, so standard output survives execve while the pipe's
    // original ends close.
    dup2(out[1], STDOUT_FILENO);
    dup2(options.withErrors ? out[1] : devNull, STDERR_FILENO);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held this write end open, the read loop below would never see end of file.
  close(out[1]);
  if (devNull >= 0) close(devNull);
  if (pid < 0) {
    close(out[0]);
    return r;
  }
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n > 0)
      r.out.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  // Waiting only after the pipe is drained keeps a child with much output from blocking on a full
  // pipe.
  close(out[0]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  r.status = exitCode(raw);
  return r;
}

CommandRun runCommand(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  CommandRun r{-1, {}};
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int raw = p ? pclose(p) : -1;
  r.status = raw == -1 ? -1 : exitCode(raw);
  return r;
}

}  // namespace suitetest
