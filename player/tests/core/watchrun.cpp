// For watchruns_test: one run of a player that keeps its places.
// watchrun LOG FOLDER ITEM POSITION-MS prints where the log said ITEM was
// left (or "nowhere"), then keeps the new place the way Chapterview does,
// through the journal's thread, written before the program ends.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "watchjournal.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = files::arguments(argc, argv);
  if (args.size() != 5) return 2;
  const chapterview::FileStamp stamp{1000, 42};
  std::optional<std::int64_t> found;
  std::string problem;
  bool loaded = false;
  {
    chapterview::WatchJournal journal(args[1], [&](chapterview::LoadedHistory h) {
      found = h.history.resumeAt(args[2], args[3], stamp);
      problem = h.problem;
      loaded = true;
    });
    chapterview::WatchEvent e;
    e.kind = chapterview::WatchEvent::Kind::Resume;
    e.folder = args[2];
    e.item = args[3];
    e.stamp = stamp;
    e.positionMs = std::atoll(args[4].c_str());
    journal.append(e);
    if (!journal.waitWritten(std::chrono::seconds(30)) || !journal.problem().empty()) {
      std::printf("cannot write: %s\n", journal.problem().c_str());
      return 1;
    }
  }
  if (!loaded || !problem.empty()) {
    std::printf("cannot read: %s\n", problem.c_str());
    return 1;
  }
  if (found)
    std::printf("left at %lld\n", static_cast<long long>(*found));
  else
    std::printf("nowhere\n");
  return 0;
}
