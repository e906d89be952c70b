#include "journal.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "paths.h"
#include "replace.h"

namespace files {

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;

std::string because(std::string_view doing, std::string_view what, const std::string& path,
                    const std::string& reason) {
  std::string s;
  s.reserve(doing.size() + what.size() + path.size() + reason.size() + 8);
  s.append(doing).append(" ").append(what).append(" \"").append(path).append("\": ").append(reason).append(
      ".");
  return s;
}

std::string because(std::string_view doing, std::string_view what, const std::string& path,
                    std::error_code ec) {
  return because(doing, what, path, ec.message());
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The journal the path names, open and locked: a file replaced between the
// opening and the lock is opened again. `locked` is false when the lock
// could not be had in time (or the file system keeps none: then true).
File openLocked(const std::string& path, File::Mode mode, bool exclusive, bool& locked, std::error_code& ec) {
  for (int attempt = 0; attempt < journalOpenAttempts; ++attempt) {
    File f = File::open(path, mode, ec);
    if (!f) return f;
    const File::Lock l =
        f.lock(exclusive, std::chrono::duration_cast<std::chrono::milliseconds>(journalLockPatience));
    locked = l != File::Lock::Busy;
    std::error_code ignored;
    const FileInfo open = f.info(ignored);
    if (open.kind != Kind::File || !locked) return f;
    const FileInfo named = fileInfo(path, ignored);
    if (named.kind == Kind::File && named.id == open.id) return f;
  }
  ec = std::make_error_code(std::errc::device_or_resource_busy);
  return {};
}

}  // namespace

std::string appendJournalLine(const std::string& path, std::string_view line, std::string_view what) {
  std::error_code ec;
  const std::string folder = folderOf(path);
  if (!folder.empty() && !makeFolders(folder, ec))
    return because("Cannot make the folder of", what, path, ec);

  bool locked = false;
  File f = openLocked(path, File::Mode::ReadAppend, true, locked, ec);
  if (!f) return because("Cannot open", what, path, ec);
  const FileInfo info = f.info(ec);
  if (ec) return because("Cannot write to", what, path, ec);
  // A pipe or a device in its place would swallow the lines, or wait for a reader.
  if (info.kind != Kind::File) return because("Cannot write to", what, path, "it is not a file");
  // A line cut short earlier is ended first, or this one would join it
  // (hence the file is open for reading too).
  char last = '\n';
  if (info.size > 0 && f.readAt(&last, 1, info.size - 1, ec) != 1) last = '\n';
  std::string buffer;
  buffer.reserve(line.size() + 1);
  if (last != '\n') buffer.push_back('\n');
  buffer.append(line);
  // One write: appended, it lands whole after everything before it. A write
  // cut short (a signal, a full disc) goes on under the lock, and its error
  // names the reason.
  std::size_t written = 0;
  if (f.write(buffer, written, ec)) return {};
  const std::error_code failed = ec;
  // The part written is taken back while no other program can have written
  // after it; without the lock it stays, and readers skip the cut line.
  if (written > 0 && locked) f.truncate(info.size, ec);
  return because("Cannot write to", what, path, failed);
}

JournalRead readJournal(const std::string& path, std::string_view what, std::uint64_t tailBytes,
                        const std::function<void(std::string_view)>& feed) {
  JournalRead out;
  std::error_code ec;
  bool locked = false;
  File f = openLocked(path, File::Mode::Read, false, locked, ec);
  if (!f) {
    if (ec == std::errc::no_such_file_or_directory)
      out.missing = true;
    else
      out.problem = because("Cannot read", what, path, ec);
    return out;
  }
  const FileInfo info = f.info(ec);
  if (ec || info.kind != Kind::File) {
    out.problem = ec ? because("Cannot read", what, path, ec)
                  : info.kind == Kind::Folder
                      ? because("Cannot read", what, path, std::make_error_code(std::errc::is_a_directory))
                      : because("Cannot read", what, path, "it is not a file");
    return out;
  }
  // A tail starts one byte early: when that byte ends a line, the tail starts a whole one.
  std::uint64_t at = tailBytes > 0 && info.size > tailBytes ? info.size - tailBytes - 1 : 0;
  out.whole = at == 0;
  bool lineStart = out.whole;
  std::vector<char> buf(chunkSize);
  for (;;) {
    const std::size_t n = f.readAt(buf.data(), buf.size(), at, ec);
    if (ec) {
      out.problem = because("Cannot read", what, path, ec);
      break;
    }
    if (n == 0) break;
    at += n;
    std::string_view bytes(buf.data(), n);
    if (!lineStart) {
      // Started inside a line: that line is not whole.
      const std::size_t nl = bytes.find('\n');
      if (nl == std::string_view::npos) continue;
      bytes.remove_prefix(nl + 1);
      lineStart = true;
    }
    if (!bytes.empty()) feed(bytes);
  }
  out.end = at;
  return out;
}

JournalRewrite rewriteJournal(const std::string& path, std::string_view what,
                              const std::function<Rewrite(const File& old, std::uint64_t size, File& fresh,
                                                          std::error_code& ec)>& rewrite) {
  JournalRewrite out;
  std::error_code ec;
  bool locked = false;
  File old = openLocked(path, File::Mode::Read, true, locked, ec);
  if (!old) {
    if (ec == std::errc::no_such_file_or_directory)
      out.missing = true;
    else
      out.problem = because("Cannot open", what, path, ec);
    return out;
  }
  // Without the lock a program could append to the old file after it was read.
  if (!locked) {
    std::string named(what);
    if (!named.empty() && named[0] >= 'a' && named[0] <= 'z')
      named[0] = static_cast<char>(named[0] - 'a' + 'A');
    out.problem = named + " \"" + path + "\" is in use by another program; try again later.";
    return out;
  }
  const FileInfo info = old.info(ec);
  if (ec || info.kind != Kind::File) {
    out.problem =
        because("Cannot change", what, path, ec ? ec : std::make_error_code(std::errc::invalid_argument));
    return out;
  }
  std::string freshName;
  File fresh = createBeside(path, freshName, ec);
  if (!fresh) {
    out.problem = because("Cannot write beside", what, path, ec);
    return out;
  }
  const Rewrite r = rewrite(old, info.size, fresh, ec);
  bool ok = !ec;
  if (ok && r == Rewrite::Replace) {
    ok = fresh.sync(ec);
    fresh.close();
    ok = ok && replaceFile(freshName, path, ec);
    out.replaced = ok;
  }
  fresh.close();
  if (!out.replaced) {
    std::error_code ignored;
    removeFile(freshName, ignored);
  }
  if (!ok) out.problem = because("Cannot rewrite", what, path, ec);
  return out;
}

struct Journal::State {
  std::string path, what;
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void(Worker&)>> jobs;
  int busy = 0;  // jobs taken and not yet finished
  bool stopping = false;
  std::string problem;
  // Held while a job's answer runs; the Journal takes it to cut them off.
  std::mutex callbacks;
  bool abandoned = false;

  void run() {
    Worker w(*this);
    std::unique_lock lock(m);
    for (;;) {
      cv.wait(lock, [&] { return stopping || !jobs.empty(); });
      if (jobs.empty()) return;
      auto job = std::move(jobs.front());
      jobs.pop_front();
      ++busy;
      lock.unlock();
      job(w);
      lock.lock();
      --busy;
      cv.notify_all();
    }
  }
};

const std::string& Journal::Worker::path() const {
  return state_.path;
}

const std::string& Journal::Worker::what() const {
  return state_.what;
}

void Journal::Worker::report(const std::function<void()>& f) {
  std::lock_guard g(state_.callbacks);
  if (!state_.abandoned) f();
}

void Journal::Worker::setProblem(std::string problem) {
  std::lock_guard g(state_.m);
  state_.problem = std::move(problem);
}

Journal::Journal(std::string path, std::string what) : state_(std::make_shared<State>()) {
  state_->path = std::move(path);
  state_->what = std::move(what);
  // The thread owns a share of the state, so a thread left stuck in the
  // file system at exit touches nothing that is gone.
  worker_ = std::thread([s = state_] { s->run(); });
}

Journal::~Journal() {
  const bool settled = settle(std::chrono::duration_cast<std::chrono::milliseconds>(drainLimit));
  {
    std::lock_guard g(state_->callbacks);
    state_->abandoned = true;
  }
  {
    std::lock_guard lock(state_->m);
    state_->stopping = true;
    state_->jobs.clear();
    state_->cv.notify_all();
  }
  if (settled)
    worker_.join();
  else
    worker_.detach();
}

const std::string& Journal::path() const {
  return state_->path;
}

void Journal::post(std::function<void(Worker&)> job) {
  std::lock_guard lock(state_->m);
  if (state_->stopping) return;
  state_->jobs.push_back(std::move(job));
  state_->cv.notify_all();
}

void Journal::append(std::string line) {
  post([line = std::move(line)](Worker& w) { w.setProblem(appendJournalLine(w.path(), line, w.what())); });
}

bool Journal::settle(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->m);
  return state_->cv.wait_for(lock, limit, [&] { return state_->jobs.empty() && state_->busy == 0; });
}

std::string Journal::problem() const {
  std::lock_guard lock(state_->m);
  return state_->problem;
}

}  // namespace files
