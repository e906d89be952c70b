#pragma once
// The few options every program and tool of the suite answers the way Linux
// users expect: --help and --version on stdout with exit 0, and a mistake on
// stderr with a pointer to --help and exit 2. Plain C++, so the tools and the
// programs (before Qt starts, with no display) share it. SUITE_VERSION comes
// from the build.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace commandline {

// The name the program was started by, as a usage line shows it.
inline std::string self(char** argv) {
  return argv[0] ? std::filesystem::path(argv[0]).filename().string() : std::string();
}

inline bool isHelp(const char* arg) {
  return !std::strcmp(arg, "--help") || !std::strcmp(arg, "-h");
}
inline bool isVersion(const char* arg) {
  return !std::strcmp(arg, "--version");
}

// help is a printf format whose one %s is the program's name.
inline int printHelp(char** argv, const char* help) {
  std::printf(help, self(argv).c_str());
  return 0;
}
// In the GNU form "NAME (PACKAGE) VERSION", which manual page makers read.
inline int printVersion(char** argv) {
  std::printf("%s (Training Suite) %s\n", self(argv).c_str(), SUITE_VERSION);
  return 0;
}

inline int refuse(char** argv, const char* what, const char* arg) {
  const std::string name = self(argv);
  std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help' for more information.\n", name.c_str(), what, arg,
               name.c_str());
  return 2;
}

// For a program that takes no arguments of its own: the answer to --help or
// --version anywhere on the line, or nothing when it should go on. Its help
// is followed by the options every such program has.
inline std::optional<int> answerInfo(int argc, char** argv, const char* help) {
  for (int i = 1; i < argc; ++i) {
    if (isHelp(argv[i])) {
      printHelp(argv, help);
      std::fputs(
          "Options:\n"
          "  -h, --help     display this help and exit\n"
          "      --version  output version information and exit\n"
          "\n"
          "Qt's own options (such as -platform or -style) are passed on to Qt.\n",
          stdout);
      return 0;
    }
    if (isVersion(argv[i])) return printVersion(argv);
  }
  return std::nullopt;
}

// After the toolkit has taken its own options out of argv, whatever is left
// is a mistake.
inline std::optional<int> refuseLeftovers(int argc, char** argv) {
  if (argc > 1) return refuse(argv, "unrecognized argument", argv[1]);
  return std::nullopt;
}

}  // namespace commandline
