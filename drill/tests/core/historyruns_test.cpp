// The run history keeps every run's line from one run of the program to the
// next, in a data folder named outside the ANSI code page: each run is a
// process of its own, as the student starts Keyloft again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "historyfile.h"
#include "runhistory.h"
#include "runprogram.h"
#include "scratchfolder.h"

namespace {

TEST(HistoryAcrossRuns, EveryRunFindsTheRunsBeforeIt) {
  const suitetest::ScratchFolder dir("history");
  const std::string file =
      suitetest::u8string(dir / suitetest::u8path("Данные ученика/keyloft/history.jsonl"));
  const std::vector<std::string> titles{"Первый урок", "Second", "Третий"};
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const auto run = suitetest::runProgram(HISTORYRUN_EXE, {file, titles[i]});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "before " + std::to_string(i) + "\n");
  }
  std::vector<std::string> read;
  const keyloft::HistoryScan scan =
      keyloft::scanHistoryFile(file, [&](const keyloft::RunRecord& r) { read.push_back(r.title); });
  EXPECT_FALSE(scan.problem) << *scan.problem;
  EXPECT_EQ(read, titles);
}

}  // namespace
