#include "drilloptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace keyloft {

namespace fs = std::filesystem;

namespace {

// The choices are few; a file grown past this is read from its end.
constexpr off_t tailBytes = 64 * 1024;

}  // namespace

fs::path optionsPath(const char* xdgStateHome, const char* home) {
  fs::path base;
  if (xdgStateHome && xdgStateHome[0] == '/')
    base = xdgStateHome;
  else if (home && home[0] == '/')
    base = fs::path(home) / ".local" / "state";
  else
    return {};
  return base / "keyloft" / "options.log";
}

std::optional<bool> readOption(const fs::path& file, std::string_view name) {
  if (file.empty()) return std::nullopt;
  // Not blocking on a pipe or a device put in the file's place.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t from = st.st_size > tailBytes ? st.st_size - tailBytes : 0;
    text.resize(static_cast<std::size_t>(st.st_size - from));
    const ssize_t n = ::pread(fd, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  ::close(fd);
  std::optional<bool> found;
  const std::string prefix = "option\t" + std::string(name) + "\t";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without its end was cut short: not read.
    if (end == std::string::npos) break;
    const std::string_view line(text.data() + at, end - at);
    if (line.size() == prefix.size() + 1 && line.starts_with(prefix)) {
      if (line.back() == '1') found = true;
      if (line.back() == '0') found = false;
    }
    at = end + 1;
  }
  return found;
}

bool writeOption(const fs::path& file, std::string_view name, bool on) {
  if (file.empty()) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return false;
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  bool kept = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A line cut short before ends first; then the choice in one write, so
    // two copies of the program never mix their lines.
    std::string line;
    if (st.st_size > 0) {
      char last = '\n';
      if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line += '\n';
    }
    line += "option\t" + std::string(name) + (on ? "\t1\n" : "\t0\n");
    kept = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }
  ::close(fd);
  return kept;
}

}  // namespace keyloft
