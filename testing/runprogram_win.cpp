#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runprogram.h"

namespace suitetest {
namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// One argument as the C runtime's parser reads it back: quoted when it holds
// a space, tab or quote or is empty, quotes escaped, and backslashes doubled
// only where they come before a quote.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    line.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(2 * slashes, L'\\');
  line += L'"';
}

// The environment block: ours with the options' changes. Windows wants it
// sorted by name, letter case aside.
std::wstring environmentBlock(const std::vector<std::string>& changes) {
  struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
      return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    }
  };
  std::map<std::wstring, std::wstring, NoCase> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* e = block; *e; e += wcslen(e) + 1) {
      const std::wstring entry = e;
      // Entries such as "=C:=C:\dir" name a drive's folder; their name starts after the first '='.
      const std::size_t eq = entry.find(L'=', 1);
      if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& c : changes) {
    const std::wstring w = wide(c);
    const std::size_t eq = w.find(L'=');
    if (eq == std::wstring::npos) continue;
    if (eq + 1 == w.size())
      vars.erase(w.substr(0, eq));
    else
      vars[w.substr(0, eq)] = w.substr(eq + 1);
  }
  std::wstring block;
  for (const auto& [name, value] : vars) block += name + L'=' + value + L'\0';
  block += L'\0';
  return block;
}

// What a program writes in text mode ends its lines with CR LF; read as text,
// the way _popen's "r" does, they end as on Linux.
std::string asText(std::string out) {
  std::string text;
  text.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) text += out[i];
  return text;
}

}  // namespace

CommandRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  CommandRun r{-1, {}};
  std::wstring line;
  appendQuoted(line, program.wstring());
  for (const std::string& a : args) {
    line += L' ';
    appendQuoted(line, wide(a));
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return r;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE errors = writeEnd;
  if (!options.withErrors)
    errors = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                         0, nullptr);
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = writeEnd;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  std::wstring env = environmentBlock(options.env);
  const std::wstring folder = options.folder.wstring();
  const bool started =
      CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     env.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  // Our copy of the write end goes, so the read below ends when the program's does.
  CloseHandle(writeEnd);
  if (errors != writeEnd && errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (started) {
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) r.out.append(buf, n);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) r.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(readEnd);
  r.out = asText(std::move(r.out));
  return r;
}

CommandRun runCommand(const std::string& command) {
  CommandRun r{-1, {}};
  FILE* p = _wpopen(wide(command).c_str(), L"r");
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  if (p) r.status = _pclose(p);
  return r;
}

}  // namespace suitetest
