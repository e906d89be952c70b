#include "historyfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "codepage.h"

namespace keyloft {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;
// Another copy holds the lock for one write; a lock held longer than this
// belongs to something stuck, and the work goes on without it.
constexpr auto lockPatience = std::chrono::seconds(2);

std::string shown(const fs::path& p) {
  return codepage::utf8OrReplaced(p.native());
}

std::string because(const std::string& what, const fs::path& p, int err) {
  return what + " " + shown(p) + ": " + std::strerror(err) + ".";
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Takes the lock, waiting a bounded time. False when it could not be had; a
// file system without locks counts as locked, since the write stays one write.
bool lockBounded(int fd, int how) {
  const auto until = std::chrono::steady_clock::now() + lockPatience;
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The open file is still the one the path names: forgetting renames a new
// file over the old one while a writer may wait for the old one's lock.
bool stillNamed(int fd, const fs::path& file) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Opens and locks the file that the path names, through any rename between the two.
int openLocked(const fs::path& file, int flags, int how, bool& locked) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    locked = lockBounded(fd, how);
    if (!locked || stillNamed(fd, file)) return fd;
    ::close(fd);
  }
  errno = EBUSY;
  return -1;
}

bool writeAll(int fd, std::string_view bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

fs::path historyPath(const char* xdgDataHome, const char* home) {
  fs::path base;
  if (xdgDataHome && xdgDataHome[0] == '/')
    base = xdgDataHome;
  else if (home && home[0] == '/')
    base = fs::path(home) / ".local" / "share";
  else
    return {};
  return base / "keyloft" / "history.jsonl";
}

std::optional<std::string> appendHistoryLine(const fs::path& file, std::string_view line) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return because("Cannot make the folder", file.parent_path(), ec.value());

  bool locked = false;
  Fd fd(openLocked(file, O_RDWR | O_APPEND | O_CREAT, LOCK_EX, locked));
  if (!fd) return because("Cannot open the history file", file, errno);

  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return because("Cannot write to the history file", file, errno);
  // A pipe or a device in its place would swallow the runs, or wait for a reader.
  if (!S_ISREG(st.st_mode)) return "Cannot write to the history file " + shown(file) + ": it is not a file.";
  // A line cut short earlier is ended first, or this record would join it
  // (hence the file is opened for reading too).
  std::string buffer;
  if (st.st_size > 0) {
    char last = '\n';
    if (::pread(fd.get(), &last, 1, st.st_size - 1) == 1 && last != '\n') buffer = "\n";
  }
  buffer.append(line);
  // One write: with O_APPEND it lands whole after everything before it. A
  // write cut short (a signal, a full disc) goes on under the lock, and its
  // error names the reason.
  std::size_t written = 0;
  if (writeAll(fd.get(), buffer, written)) return std::nullopt;
  const int err = errno;
  // A part of a line is taken back while no other copy can have written after it.
  if (written > 0 && locked) {
    if (::ftruncate(fd.get(), st.st_size) != 0) {
      // The scanner skips the cut line; nothing more can be done here.
    }
  }
  return because("Cannot write to the history file", file, err);
}

HistoryScan scanHistoryFile(const fs::path& file, const std::function<void(const RunRecord&)>& onRecord) {
  HistoryScan scan;
  bool locked = false;
  Fd fd(openLocked(file, O_RDONLY, LOCK_SH, locked));
  if (!fd) {
    if (errno == ENOENT)
      scan.missing = true;
    else
      scan.problem = because("Cannot read the history file", file, errno);
    return scan;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    scan.problem = S_ISDIR(st.st_mode)
                       ? because("Cannot read the history file", file, EISDIR)
                       : "Cannot read the history file " + shown(file) + ": it is not a file.";
    return scan;
  }
  HistoryScanner scanner(onRecord);
  std::vector<char> buf(chunkSize);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      scan.problem = because("Cannot read the history file", file, errno);
      break;
    }
    if (n == 0) break;
    scanner.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
  }
  scanner.finish();
  scan.counts = scanner.counts();
  return scan;
}

ForgetOutcome forgetLessonRecords(const fs::path& file, std::string_view folder) {
  ForgetOutcome out;
  bool locked = false;
  Fd fd(openLocked(file, O_RDONLY, LOCK_EX, locked));
  if (!fd) {
    if (errno != ENOENT) out.problem = because("Cannot open the history file", file, errno);
    return out;
  }
  // Without the lock a copy could append to the old file after it was read.
  if (!locked) {
    out.problem = "The history file " + shown(file) + " is in use by another program; try again later.";
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    out.problem = because("Cannot change the history file", file, EINVAL);
    return out;
  }

  std::string tmpName = file.native() + ".XXXXXX";
  Fd tmp(::mkstemp(tmpName.data()));
  if (!tmp) {
    out.problem = because("Cannot write beside the history file", file, errno);
    return out;
  }
  const fs::path tmpPath = tmpName;
  bool ok = true;
  int err = 0;
  std::string kept;     // output waiting for one write
  std::string pending;  // the line being read
  bool overlong = false;
  RunRecord r;
  auto flush = [&](bool force) {
    if (ok && (force || kept.size() >= chunkSize)) {
      std::size_t written = 0;
      if (!writeAll(tmp.get(), kept, written)) {
        ok = false;
        err = errno;
      }
      kept.clear();
    }
  };
  // Each line goes to the new file unless it is a record of this lesson.
  auto endLine = [&](bool ended) {
    if (!overlong && parseRecordLine(pending, r) == LineKind::Record && r.folder == folder) {
      ++out.removed;
    } else {
      kept += pending;
      if (ended) kept += '\n';
    }
    pending.clear();
    overlong = false;
    flush(false);
  };
  std::vector<char> buf(chunkSize);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
    std::string_view bytes(buf.data(), static_cast<std::size_t>(n));
    while (!bytes.empty()) {
      const std::size_t nl = bytes.find('\n');
      pending.append(bytes.substr(0, nl));
      // A line too long to be a record is copied on without being held whole.
      if (pending.size() > maxHistoryLine) {
        overlong = true;
        kept += pending;
        pending.clear();
        flush(false);
      }
      if (nl == std::string_view::npos) break;
      endLine(true);
      bytes.remove_prefix(nl + 1);
    }
  }
  if (!pending.empty() || overlong) endLine(false);
  flush(true);
  if (ok && out.removed > 0) {
    if (::fchmod(tmp.get(), st.st_mode & 07777) != 0 || ::fsync(tmp.get()) != 0 ||
        ::rename(tmpPath.c_str(), file.c_str()) != 0) {
      ok = false;
      err = errno;
    }
  }
  if (!ok || out.removed == 0) {
    std::error_code ignored;
    fs::remove(tmpPath, ignored);
  }
  if (!ok) {
    out.removed = 0;
    out.problem = because("Cannot rewrite the history file", file, err);
  }
  return out;
}

}  // namespace keyloft
