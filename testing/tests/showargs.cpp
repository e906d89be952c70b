// For runprogram_test: prints each argument on a line of its own (UTF-8),
// then the working folder's last name and SUITE_SHOWN's value; writes "err"
// to standard error and exits with the status given by SUITE_STATUS.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#endif

namespace {

std::string utf8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The C runtime's argv is in the ANSI code page: the wide command line has the text.
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; i < n; ++i) std::printf("[%s]\n", utf8(std::filesystem::path(wide[i])).c_str());
  LocalFree(wide);
  (void)argc;
  (void)argv;
#else
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
#endif
  std::printf("in %s\n", utf8(std::filesystem::current_path().filename()).c_str());
#ifdef _WIN32
  const wchar_t* wideShown = _wgetenv(L"SUITE_SHOWN");
  const std::string shownText = wideShown ? utf8(std::filesystem::path(wideShown)) : "(unset)";
#else
  const char* shown = std::getenv("SUITE_SHOWN");
  const std::string shownText = shown ? shown : "(unset)";
#endif
  std::printf("shown %s\n", shownText.c_str());
  std::fflush(stdout);  // before the error line, which is unbuffered
  std::fputs("err\n", stderr);
  const char* status = std::getenv("SUITE_STATUS");
  return status ? std::atoi(status) : 0;
}
