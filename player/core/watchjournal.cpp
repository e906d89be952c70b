#include "watchjournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace chapterview {
namespace {

std::string failure(const std::string& what, const std::string& path, int err) {
  return what + " \"" + path + "\": " + std::strerror(err);
}

struct RawLog {
  std::string bytes;
  bool whole = true;  // read from its start
  std::string problem;
};

RawLog readRaw(const std::string& path) {
  RawLog out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) out.problem = failure("Cannot read", path, errno);
    return out;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.problem = "Cannot read \"" + path + "\": not a plain file";
    ::close(fd);
    return out;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t from = size > maxLogBytes ? size - maxLogBytes : 0;
  out.whole = from == 0;
  out.bytes.resize(size - from);
  std::size_t got = 0;
  while (got < out.bytes.size()) {
    const ssize_t n =
        ::pread(fd, out.bytes.data() + got, out.bytes.size() - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) out.problem = failure("Cannot read", path, errno);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.bytes.resize(got);
  ::close(fd);
  if (!out.whole) {
    // Started inside a line: that line is not whole.
    const std::size_t nl = out.bytes.find('\n');
    out.bytes.erase(0, nl == std::string::npos ? out.bytes.size() : nl + 1);
  }
  return out;
}

bool writeAll(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The log opened for appending and locked against the other copies of the
// player: the lock makes looking at the last byte and writing one step, and
// a log that was replaced meanwhile (rewritten short) is opened afresh.
// Read access too, to look at that byte. -1 with errno when it cannot be.
int openLocked(const std::string& path, std::string& problem) {
  for (int tries = 0; tries < 3; ++tries) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
      problem = failure("Cannot write", path, errno);
      return -1;
    }
    struct stat st, now;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = "Cannot write \"" + path + "\": not a plain file";
      ::close(fd);
      return -1;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::stat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) return fd;
    ::close(fd);
  }
  problem = "Cannot write \"" + path + "\": it keeps being replaced";
  return -1;
}

// Appends one line in one write. A line cut short before (a full disk, a
// crash) gets its end first, so this one stands on a line of its own.
std::string appendLine(const std::string& path, const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string problem;
  const int fd = openLocked(path, problem);
  if (fd < 0) return problem;
  struct stat st;
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  const std::string text = last == '\n' ? line : "\n" + line;
  if (!writeAll(fd, text)) problem = failure("Cannot write", path, errno);
  ::close(fd);  // and with it the lock
  return problem;
}

std::size_t lineCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// Rewrites a log that is mostly superseded events as the facts it adds up
// to. Only a log that is all ours: lines this program cannot read may be
// another version's, and are not its to throw away. Another copy appending
// meanwhile makes the file longer than read, and then it stays as it is.
void compact(const std::string& path, const RawLog& raw, const LoadedHistory& h) {
  if (!raw.whole || h.foreignLines > 0 || !raw.problem.empty()) return;
  if (lineCount(raw.bytes) <= 4 * h.history.facts() + 64) return;
  const std::string fresh = path + ".new" + std::to_string(::getpid());
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = writeAll(fd, h.history.compacted()) && ::fsync(fd) == 0;
  ::close(fd);
  // Under the writers' lock, and only while the log is as it was read.
  std::string problem;
  const int log = written ? openLocked(path, problem) : -1;
  struct stat st;
  const bool same =
      log >= 0 && ::fstat(log, &st) == 0 && static_cast<std::size_t>(st.st_size) == raw.bytes.size();
  if (!(same && ::rename(fresh.c_str(), path.c_str()) == 0)) ::unlink(fresh.c_str());
  if (log >= 0) ::close(log);
}

}  // namespace

std::string watchLogPath(const char* xdgStateHome, const char* home) {
  std::string folder;
  if (xdgStateHome && xdgStateHome[0] == '/')
    folder = xdgStateHome;
  else if (home && home[0] == '/')
    folder = std::string(home) + "/.local/state";
  else
    return {};
  if (folder.back() != '/') folder += '/';
  return folder + "chapterview/watched.log";
}

LoadedHistory readWatchLog(const std::string& path) {
  LoadedHistory out;
  RawLog raw = readRaw(path);
  out.problem = raw.problem;
  out.foreignLines = out.history.applyLog(raw.bytes);
  return out;
}

struct WatchJournal::Shared {
  std::mutex m;
  std::condition_variable wake;  // something queued, or stopping
  std::condition_variable idle;  // written up to a count, or finished
  std::deque<std::string> queue;
  std::uint64_t queued = 0, written = 0;
  bool stopping = false, finished = false;
  std::string problem;
  std::mutex callback;  // held while loaded runs, so that it can be cancelled
  Loaded loaded;
};

WatchJournal::WatchJournal(std::string path, Loaded loaded)
    : path_(std::move(path)), shared_(std::make_shared<Shared>()) {
  shared_->loaded = std::move(loaded);
  if (path_.empty()) {
    shared_->problem = "No folder to keep the watch history in: neither XDG_STATE_HOME nor HOME is set";
    shared_->finished = true;
    LoadedHistory none;
    none.problem = shared_->problem;
    if (shared_->loaded) shared_->loaded(std::move(none));
    return;  // no thread to join
  }
  thread_ = std::thread([s = shared_, path = path_] {
    RawLog raw = readRaw(path);
    LoadedHistory h;
    h.problem = raw.problem;
    h.foreignLines = h.history.applyLog(raw.bytes);
    compact(path, raw, h);
    {
      std::lock_guard<std::mutex> lock(s->m);
      if (!raw.problem.empty()) s->problem = raw.problem;
    }
    {
      std::lock_guard<std::mutex> lock(s->callback);
      if (s->loaded) s->loaded(std::move(h));
      s->loaded = nullptr;
    }
    std::unique_lock<std::mutex> lock(s->m);
    for (;;) {
      s->wake.wait(lock, [&] { return s->stopping || !s->queue.empty(); });
      while (!s->queue.empty()) {
        std::string line = std::move(s->queue.front());
        s->queue.pop_front();
        lock.unlock();
        std::string problem = appendLine(path, line);
        lock.lock();
        if (!problem.empty()) s->problem = problem;
        ++s->written;
        s->idle.notify_all();
      }
      if (s->stopping) break;
    }
    s->finished = true;
    s->idle.notify_all();
  });
}

WatchJournal::~WatchJournal() {
  {
    // No more news after this: the one who asked for it is going.
    std::lock_guard<std::mutex> lock(shared_->callback);
    shared_->loaded = nullptr;
  }
  std::unique_lock<std::mutex> lock(shared_->m);
  shared_->stopping = true;
  shared_->wake.notify_all();
  // The last position is worth a moment, not a hung window.
  const bool done =
      shared_->idle.wait_for(lock, std::chrono::milliseconds(500), [&] { return shared_->finished; });
  lock.unlock();
  // A thread still stuck on the disk finishes on its own, with what it shares.
  if (!thread_.joinable()) return;
  if (done)
    thread_.join();
  else
    thread_.detach();
}

void WatchJournal::append(const WatchEvent& e) {
  std::lock_guard<std::mutex> lock(shared_->m);
  if (shared_->finished) return;
  shared_->queue.push_back(logLine(e));
  ++shared_->queued;
  shared_->wake.notify_all();
}

bool WatchJournal::waitWritten(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(shared_->m);
  const std::uint64_t target = shared_->queued;
  return shared_->idle.wait_for(lock, timeout,
                                [&] { return shared_->finished || shared_->written >= target; });
}

std::string WatchJournal::problem() const {
  std::lock_guard<std::mutex> lock(shared_->m);
  return shared_->problem;
}

}  // namespace chapterview
