#pragma once
// The history kept off the drill's thread, on the journal's one worker
// thread, which does the jobs in the order they were given, so a read asked
// for after a run sees that run. The drill only hands over a record and goes
// on; a file that cannot be written changes nothing in the drill, and
// writeProblem() keeps the reason for the progress window. At the end of the
// program the pending lines get a moment, never a hang.
#include <chrono>
#include <functional>
#include <string>

#include "historyfile.h"
#include "journal.h"
#include "lessonprogress.h"
#include "runhistory.h"

namespace keyloft {

class HistoryService : public RunSink {
 public:
  explicit HistoryService(std::string file);

  const std::string& file() const { return journal_.path(); }

  // Stamped with the current time and the clock's offset unless r.time is set.
  void record(RunRecord r) override;
  // `done` runs on the worker thread; it is not called once the service is gone.
  void readLesson(std::string folder, std::function<void(LessonProgress)> done);
  void forgetLesson(std::string folder, std::function<void(ForgetOutcome)> done);

  // Why the last record could not be written; empty after one that was.
  std::string writeProblem() const;
  // Waits until every job given so far is done, at most `limit`.
  bool settle(std::chrono::milliseconds limit) { return journal_.settle(limit); }

 private:
  files::Journal journal_;
};

}  // namespace keyloft
