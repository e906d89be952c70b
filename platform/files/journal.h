#pragma once
// An append-only journal of text lines: Keyloft's run history and
// Chapterview's watch log are both one.
//
// Several programs may write one journal at once (two students on one
// account, a second session), the disc may be full or slow, and something
// else may lie in the file's place. So:
// - each line is appended whole, in one write, under an exclusive lock
//   between programs that is waited for a bounded time (a lock held longer
//   belongs to something stuck, and the line goes on without it);
// - a line left unfinished by a crash is ended before the next one, and a
//   write the disc cut short is taken back while the lock still keeps others
//   from writing after it, so no fragment ever joins a later line;
// - a journal rewritten meanwhile (a lesson forgotten, a log compacted) is
//   opened afresh, so no line goes to a file no name leads to any more;
// - only plain files are journals: a FIFO, a device or a folder in the
//   file's place is refused at once, never waited on.
//
// The functions below may wait on the disc or another program's lock. The
// programs call them through a Journal, whose one worker thread does the
// jobs in the order they were given, so the drill and the player never wait.
// Sentences that say why something failed name the file as the caller
// calls it (`what`, such as "the history file").
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "file.h"

namespace files {

// The lock's patience, and the number of times a journal replaced between
// opening and locking is opened again.
inline constexpr auto journalLockPatience = std::chrono::seconds(2);
inline constexpr int journalOpenAttempts = 5;

// Appends `line` (its '\n' included), making the folders on the way; the
// reason when it could not, or empty.
std::string appendJournalLine(const std::string& path, std::string_view line, std::string_view what);

struct JournalRead {
  bool missing = false;   // no journal yet: not a problem
  bool whole = true;      // read from its start
  std::uint64_t end = 0;  // the size of the file as read
  std::string problem;    // could not be read (to its end)
};

// Hands the journal's bytes to `feed` in pieces, in order, under a shared
// lock. With `tailBytes` above 0 only about the last that many are read,
// from the start of a line.
JournalRead readJournal(const std::string& path, std::string_view what, std::uint64_t tailBytes,
                        const std::function<void(std::string_view)>& feed);

enum class Rewrite { Keep, Replace };

struct JournalRewrite {
  bool missing = false;
  bool replaced = false;
  std::string problem;  // nothing was changed
};

// Rewrites the journal under the writers' lock: `rewrite` reads the old file
// (open, `size` bytes) and writes what is to stay to `fresh`, a new file
// beside it; on Replace (and every write good) the new file takes the old
// one's place in one step, else it is removed. A journal whose lock cannot
// be had is left as it is.
JournalRewrite rewriteJournal(const std::string& path, std::string_view what,
                              const std::function<Rewrite(const File& old, std::uint64_t size, File& fresh,
                                                          std::error_code& ec)>& rewrite);

// One worker thread for one journal: appends and other jobs, in order.
class Journal {
 public:
  struct State;
  // What a job is handed on the worker thread.
  class Worker {
   public:
    const std::string& path() const;
    const std::string& what() const;
    // Runs f unless the Journal is gone: a job's answer reaches its asker
    // only while the asker is there.
    void report(const std::function<void()>& f);
    void setProblem(std::string problem);

   private:
    friend class Journal;
    explicit Worker(State& s) : state_(s) {}
    State& state_;
  };

  Journal(std::string path, std::string what);
  // Grants what is still queued up to drainLimit; a thread stuck on the disc
  // past that is left to finish on its own, touching nothing that is gone.
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  static constexpr auto drainLimit = std::chrono::seconds(2);

  // Queues the line; returns at once.
  void append(std::string line);
  void post(std::function<void(Worker&)> job);
  // Waits until every job given so far is done, at most `limit`.
  bool settle(std::chrono::milliseconds limit);
  // Why the last line could not be written; empty after one that was.
  std::string problem() const;
  const std::string& path() const;

 private:
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace files
