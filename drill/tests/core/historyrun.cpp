// For historyruns_test: one run of a program that keeps the run history.
// historyrun HISTORY-FILE TITLE prints how many records the file held, then
// appends one completed run titled TITLE the way Keyloft does.
#include <cstdio>
#include <string>
#include <vector>

#include "arguments.h"
#include "historyfile.h"
#include "runhistory.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = files::arguments(argc, argv);
  if (args.size() != 3) return 2;
  std::size_t before = 0;
  const keyloft::HistoryScan scan =
      keyloft::scanHistoryFile(args[1], [&](const keyloft::RunRecord&) { ++before; });
  if (scan.problem) {
    std::printf("cannot read: %s\n", scan.problem->c_str());
    return 1;
  }
  keyloft::RunRecord r;
  r.time = 1797580800 + static_cast<std::int64_t>(before);
  r.folder = "C:/Мои уроки/tt";
  r.title = args[2];
  r.complete = true;
  r.seconds = 60;
  r.right = 100;
  r.wrong = 3;
  if (const auto problem = keyloft::appendHistoryLine(args[1], keyloft::formatRecord(r))) {
    std::printf("cannot write: %s\n", problem->c_str());
    return 1;
  }
  std::printf("before %zu\n", before);
  return 0;
}
