/*
 * Runs history-file work on one worker thread, so record, read and forget requests return without
 * waiting on the disc. Each request becomes a job queued under one mutex, and the worker runs jobs
 * in posting order, so a read sees the runs recorded before it. Results come back through
 * callbacks on the worker thread; a failed append is kept as text to be asked for later.
 */
#include "historyservice.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace keyloft {

namespace {
// What the end of the program grants the lines still to be written.
constexpr auto drainLimit = std::chrono::seconds(3);
}  // namespace

struct HistoryService::State {
  std::filesystem::path file;
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void(State&)>> jobs;
  int busy = 0;  // jobs taken and not yet finished
  bool stopping = false;
  std::string writeProblem;
  // Held while a job's `done` runs; the service takes it to cut them off.
  std::mutex callbacks;
  bool abandoned = false;

  void run() {
    std::unique_lock lock(m);
    for (;;) {
      cv.wait(lock, [&] { return stopping || !jobs.empty(); });
      // A stop alone does not end the loop while jobs remain, so the destructor also clears the
      // queue.
      if (jobs.empty()) return;
      auto job = std::move(jobs.front());
      jobs.pop_front();
      ++busy;
      // Jobs run unlocked: posting goes on during a slow write, and the job from record() takes
      // this mutex itself.
      lock.unlock();
      job(*this);
      lock.lock();
      --busy;
      cv.notify_all();
    }
  }

  // Once abandoned is set no callback starts, and the destructor waits here for one already
  // running.
  template <class F>
  void report(F&& f) {
    std::lock_guard g(callbacks);
    if (!abandoned) f();
  }
};

HistoryService::HistoryService(std::filesystem::path file) : state_(std::make_shared<State>()) {
  state_->file = std::move(file);
  // The thread owns a share of the state, so a thread left stuck in the
  // file system at exit touches nothing that is gone.
  worker_ = std::thread([s = state_] { s->run(); });
}

HistoryService::~HistoryService() {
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
  // Settled means no job is left, so the join is short; otherwise a job may be stuck and joining
  // could hang.
  if (settled)
    worker_.join();
  else
    worker_.detach();
}

const std::filesystem::path& HistoryService::file() const {
  return state_->file;
}

void HistoryService::post(std::function<void(State&)> job) {
  std::lock_guard lock(state_->m);
  state_->jobs.push_back(std::move(job));
  state_->cv.notify_all();
}

void HistoryService::record(RunRecord r) {
  if (r.time == 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    r.time = now;
    // Seconds east of UTC become minutes: 19800 gives 330.
    r.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  }
  post([line = formatRecord(r)](State& s) {
    const auto problem = appendHistoryLine(s.file, line);
    std::lock_guard lock(s.m);
    // A later successful append clears the earlier problem.
    s.writeProblem = problem.value_or(std::string());
  });
}

void HistoryService::readLesson(std::string folder, std::function<void(LessonProgress)> done) {
  post([folder = std::move(folder), done = std::move(done)](State& s) {
    LessonProgress p = readLessonProgress(s.file, folder);
    s.report([&] { done(std::move(p)); });
  });
}

void HistoryService::forgetLesson(std::string folder, std::function<void(ForgetOutcome)> done) {
  post([folder = std::move(folder), done = std::move(done)](State& s) {
    ForgetOutcome o = forgetLessonRecords(s.file, folder);
    s.report([&] { done(std::move(o)); });
  });
}

std::string HistoryService::writeProblem() const {
  std::lock_guard lock(state_->m);
  return state_->writeProblem;
}

bool HistoryService::settle(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->m);
  // The worker removes a job before running it, so an empty queue alone does not mean the work is
  // done.
  return state_->cv.wait_for(lock, limit, [&] { return state_->jobs.empty() && state_->busy == 0; });
}

}  // namespace keyloft
