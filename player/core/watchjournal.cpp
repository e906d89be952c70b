#include "watchjournal.h"

#include <memory>

#include "paths.h"
#include "userfolders.h"

namespace chapterview {
namespace {

constexpr std::string_view what = "the watch log";

struct RawLog {
  std::string bytes;
  files::JournalRead read;
};

RawLog readRaw(const std::string& path) {
  RawLog out;
  out.read = files::readJournal(path, what, maxLogBytes, [&](std::string_view b) { out.bytes.append(b); });
  return out;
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
  if (!raw.read.whole || raw.read.missing || h.foreignLines > 0 || !raw.read.problem.empty()) return;
  if (lineCount(raw.bytes) <= 4 * h.history.facts() + 64) return;
  files::rewriteJournal(path, what,
                        [&](const files::File&, std::uint64_t size, files::File& fresh, std::error_code& ec) {
                          if (size != raw.read.end) return files::Rewrite::Keep;
                          std::size_t written = 0;
                          fresh.write(h.history.compacted(), written, ec);
                          return files::Rewrite::Replace;
                        });
}

std::string logIn(const std::string& folder) {
  return folder.empty() ? folder : files::join(folder, "watched.log");
}

}  // namespace

std::string watchLogPath(const char* xdgStateHome, const char* home) {
  // The desktop's rule, POSIX paths whatever system reads it.
  const std::string state = files::xdgFolder(xdgStateHome, home, ".local/state");
  return state.empty() ? state : state + "/chapterview/watched.log";
}

std::string watchLogPath() {
  return logIn(files::stateFolder("chapterview"));
}

LoadedHistory readWatchLog(const std::string& path) {
  LoadedHistory out;
  RawLog raw = readRaw(path);
  out.problem = raw.read.problem;
  out.foreignLines = out.history.applyLog(raw.bytes);
  return out;
}

WatchJournal::WatchJournal(std::string path, Loaded loaded, Trouble trouble) : path_(std::move(path)) {
  if (path_.empty()) {
    noPath_ = "No folder to keep the watch history in: neither XDG_STATE_HOME nor HOME is set";
    LoadedHistory none;
    none.problem = noPath_;
    if (trouble) trouble(noPath_);
    if (loaded) loaded(std::move(none));
    return;  // no thread
  }
  journal_ = std::make_unique<files::Journal>(path_, std::string(what));
  journal_->post([loaded = std::move(loaded)](files::Journal::Worker& w) {
    const RawLog raw = readRaw(w.path());
    LoadedHistory h;
    h.problem = raw.read.problem;
    h.foreignLines = h.history.applyLog(raw.bytes);
    compact(w.path(), raw, h);
    w.setProblem(raw.read.problem);
    if (loaded) w.report([&] { loaded(std::move(h)); });
  });
  // What the student was last told, kept on the journal's thread.
  auto told = std::make_shared<std::string>();
  trouble_ = [trouble = std::move(trouble), told](files::Journal::Worker& w, const std::string& problem) {
    if (!trouble || problem == *told) return;
    *told = problem;
    w.report([&] { trouble(problem); });
  };
}

WatchJournal::~WatchJournal() = default;

void WatchJournal::append(const WatchEvent& e) {
  if (!journal_) return;
  journal_->post([line = logLine(e), trouble = trouble_](files::Journal::Worker& w) {
    std::string problem = files::appendJournalLine(w.path(), line, w.what());
    w.setProblem(problem);
    trouble(w, problem);
  });
}

bool WatchJournal::waitWritten(std::chrono::milliseconds timeout) {
  return !journal_ || journal_->settle(timeout);
}

std::string WatchJournal::problem() const {
  return journal_ ? journal_->problem() : noPath_;
}

}  // namespace chapterview
