#pragma once
// The file behind the watch history: $XDG_STATE_HOME/chapterview/watched.log
// (~/.local/state when the variable is unset or not absolute;
// %LOCALAPPDATA%\chapterview on Windows).
//
// The player must never wait on it and never fail because of it: the disk
// may be slow, full or read-only, the file damaged, a folder or a pipe in
// its place, or another copy of the player appending at the same time. So
// it is a journal of the platform layer (platform/files/journal.h): all
// file work runs on the journal's one thread, the file is read there once
// and handed back, and each event is appended there as one whole line under
// a lock, a cut one taken back. Whatever goes wrong costs only what would
// have been kept; the reason is kept for whoever asks, and told at once to
// whoever wants to know.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "journal.h"
#include "watchhistory.h"

namespace chapterview {

// The log's path from the environment's XDG_STATE_HOME and HOME; empty when
// neither gives an absolute folder.
std::string watchLogPath(const char* xdgStateHome, const char* home);
// The log in the user's state folder as the system names it; empty when there is none.
std::string watchLogPath();

struct LoadedHistory {
  WatchHistory history;
  std::size_t foreignLines = 0;
  std::string problem;  // why the file could not be read, or empty
};

// At most this much of the log is read, its end: the newest events. A log
// kept by this program is rewritten short long before it gets there.
inline constexpr std::size_t maxLogBytes = 4u << 20;

// Reads the log as the journal's thread does; for tests and tools.
LoadedHistory readWatchLog(const std::string& path);

class WatchJournal {
 public:
  using Loaded = std::function<void(LoadedHistory)>;
  // Why places are not being kept (a write that failed), or empty again
  // once one is written.
  using Trouble = std::function<void(std::string)>;
  // Starts the thread, which first reads the log and calls loaded with it
  // (on that thread), then appends what it is given, calling trouble (there
  // too) whenever the problem changes. An empty path keeps nothing and
  // reports that at once.
  WatchJournal(std::string path, Loaded loaded, Trouble trouble = {});
  // Writes what is still queued, waiting a moment for a slow disk; past
  // that the thread finishes on its own. Neither callback runs after this.
  ~WatchJournal();
  WatchJournal(const WatchJournal&) = delete;
  WatchJournal& operator=(const WatchJournal&) = delete;

  // Queues the event's line; returns at once.
  void append(const WatchEvent& e);
  // Blocks until everything queued so far is written or has failed; true
  // when that happened within the timeout. For tests.
  bool waitWritten(std::chrono::milliseconds timeout);
  // The last failure to read or write, or empty.
  std::string problem() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string noPath_;  // the problem when there is no path
  std::function<void(files::Journal::Worker&, const std::string&)> trouble_;
  std::unique_ptr<files::Journal> journal_;
};

}  // namespace chapterview
