#pragma once
// The file behind the watch history: $XDG_STATE_HOME/chapterview/watched.log
// (~/.local/state when the variable is unset or not absolute).
//
// The player must never wait on it and never fail because of it: the disk
// may be slow, full or read-only, the file damaged, a folder or a pipe in
// its place, or another copy of the player appending at the same time. So
// all file work runs on a thread of the journal's own: the file is read
// there once and handed back, and each event is appended there as one
// write of one whole line (O_APPEND), which keeps two writers' lines whole.
// Whatever goes wrong costs only what would have been kept; the reason is
// kept for whoever asks.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "watchhistory.h"

namespace chapterview {

// The log's path from the environment's XDG_STATE_HOME and HOME; empty when
// neither gives an absolute folder.
std::string watchLogPath(const char* xdgStateHome, const char* home);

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
  // Starts the thread, which first reads the log and calls loaded with it
  // (on that thread), then appends what it is given. An empty path keeps
  // nothing and reports that at once.
  WatchJournal(std::string path, Loaded loaded);
  // Writes what is still queued, waiting at most a moment for a slow disk;
  // past that the thread finishes on its own.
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
  struct Shared;
  std::string path_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace chapterview
