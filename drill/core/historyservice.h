#pragma once
// The history kept off the drill's thread. One worker thread does the jobs
// in the order they were given, so a read asked for after a run sees that
// run. The drill only hands over a record and goes on; a file that cannot be
// written changes nothing in the drill, and writeProblem() keeps the reason
// for the progress window. At the end of the program the pending lines get a
// few seconds, never a hang.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "historyfile.h"
#include "lessonprogress.h"
#include "runhistory.h"

namespace keyloft {

class HistoryService : public RunSink {
 public:
  explicit HistoryService(std::filesystem::path file);
  ~HistoryService() override;
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;

  const std::filesystem::path& file() const;

  // Stamped with the current time and the clock's offset unless r.time is set.
  void record(RunRecord r) override;
  // `done` runs on the worker thread; it is not called once the service is gone.
  void readLesson(std::string folder, std::function<void(LessonProgress)> done);
  void forgetLesson(std::string folder, std::function<void(ForgetOutcome)> done);

  // Why the last record could not be written; empty after one that was.
  std::string writeProblem() const;
  // Waits until every job given so far is done, at most `limit`.
  bool settle(std::chrono::milliseconds limit);

 private:
  struct State;
  void post(std::function<void(State&)> job);
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace keyloft
