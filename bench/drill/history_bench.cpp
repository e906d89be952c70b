// Reading the run history at 100,000 runs: years of daily drill for a class
// on one account, or a teacher's collected file. The history is made here
// (four lessons, a handful of misses per run, about 25 MB) and removed at
// the end. Quoted against reading the same file's bytes.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare.h"
#include "historyfile.h"
#include "lessonprogress.h"
#include "procstatus.h"
#include "runhistory.h"
#include "scratchfolder.h"

int main() {
  // runs must stay a multiple of lessons: the read-back check expects exactly runs / lessons =
  // 25,000 records.
  constexpr int runs = 100000, lessons = 4;
  const suitetest::ScratchFolder dir("history-bench");
  if (dir.path().empty()) {
    std::perror("history_bench: temporary folder");
    return 1;
  }
  const std::filesystem::path file = dir / "history.jsonl";
  {
    // The inner scope closes the stream, so that the last buffered records are in the file before
    // anything reads it.
    std::ofstream out(file, std::ios::binary);
    keyloft::RunRecord r;
    r.title = "Home Row to Whole Keyboard";
    for (int i = 0; i < runs; ++i) {
      r.time = 1700000000 + std::int64_t{i} * 3600;
      r.utcOffsetMinutes = 60;
      // The lessons take turns, so the records of one lie spread through the whole file: lesson1
      // gets i = 1, 5, 9 and so on.
      r.folder = "/home/student/Keyloft/lesson" + std::to_string(i % lessons) + "/tt";
      r.complete = i % 7 != 0;
      r.seconds = 60 + i % 120;
      r.right = 250 + i % 50;
      r.wrong = 5 + i % 20;
      // r is reused for every run, so the previous run's misses must go first.
      r.misses.clear();
      // For i = 0, m = 1 this gives 'd' expected, 'b' typed and a third value of 2.
      for (int m = 0; m < 8; ++m)
        r.misses.push_back(
            {static_cast<unsigned char>('a' + (i + m * 3) % 26), 'a' + (i + m) % 26, 1 + m % 3});
      std::sort(r.misses.begin(), r.misses.end(), [](const auto& a, const auto& b) {
        return a.expected != b.expected ? a.expected < b.expected : a.typed < b.typed;
      });
      // std::unique compares neighbours only, so it relies on the sort above having ordered by the
      // same two fields.
      r.misses.erase(std::unique(r.misses.begin(), r.misses.end(),
                                 [](const auto& a, const auto& b) {
                                   return a.expected == b.expected && a.typed == b.typed;
                                 }),
                     r.misses.end());
      out << keyloft::formatRecord(r);
    }
  }
  std::size_t sink = 0;
  const std::string lesson = "/home/student/Keyloft/lesson1/tt";
  // Unfinished runs must be counted too: every seventh record has complete false, yet the total
  // has to be 25,000.
  if (keyloft::readLessonProgress(file, lesson).runs.size() != runs / lessons) {
    std::fprintf(stderr, "history_bench: the history did not read back\n");
    return 1;
  }
  std::printf("History of %d runs, %.1f MB.\n\n", runs,
              static_cast<double>(std::filesystem::file_size(file)) / 1e6);
  bench::printHeader();
  bench::compare(
      {{"read the file's bytes (floor)", {}, [&] { sink += bench::readWhole(file, 1 << 20); }, 1, ""},
       {"one lesson's progress (Help > Progress)",
        {},
        [&] { sink += keyloft::readLessonProgress(file, lesson).runs.size(); },
        1,
        "under 200 ms"},
       {"every record handed over (keyloft-make --weak-keys)",
        {},
        [&] { keyloft::scanHistoryFile(file, [&](const keyloft::RunRecord& r) { sink += r.right; }); },
        1,
        "under 200 ms"}},
      15);
  // Adding to sink keeps the results of the timed calls in use; a sum still at 0 makes the exit
  // code 1.
  return sink == 0;
}
