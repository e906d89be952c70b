/*
 * Turns each request into work for the journal: a record is formatted and appended, while reading
 * or forgetting a lesson is posted as a job whose outcome goes back through report().
 */
#include "historyservice.h"

#include "localtime.h"

namespace keyloft {

HistoryService::HistoryService(std::string file) : journal_(std::move(file), std::string(historyFileWhat)) {}

void HistoryService::record(RunRecord r) {
  // A time of 0 means not yet stamped; stamping before the append keeps a wait for the disc out of
  // the recorded time.
  if (r.time == 0) {
    const files::LocalTime now = files::localNow();
    r.time = now.seconds;
    r.utcOffsetMinutes = now.utcOffsetMinutes;
  }
  journal_.append(formatRecord(r));
}

void HistoryService::readLesson(std::string folder, std::function<void(LessonProgress)> done) {
  journal_.post([folder = std::move(folder), done = std::move(done)](files::Journal::Worker& w) {
    LessonProgress p = readLessonProgress(w.path(), folder);
    w.report([&] { done(std::move(p)); });
  });
}

void HistoryService::forgetLesson(std::string folder, std::function<void(ForgetOutcome)> done) {
  journal_.post([folder = std::move(folder), done = std::move(done)](files::Journal::Worker& w) {
    ForgetOutcome o = forgetLessonRecords(w.path(), folder);
    w.report([&] { done(std::move(o)); });
  });
}

std::string HistoryService::writeProblem() const {
  return shownProblem(journal_.problem(), journal_.path());
}

}  // namespace keyloft
