// The watch log keeps its lines from one run of the player to the next, in
// a state folder named outside the ANSI code page: each run is a process of
// its own, as the student starts Chapterview again.
#include <gtest/gtest.h>

#include <string>

#include "runprogram.h"
#include "scratchfolder.h"
#include "watchjournal.h"

namespace {

TEST(WatchLogAcrossRuns, EachRunResumesWhereTheLastLeft) {
  const suitetest::ScratchFolder dir("watchlog");
  const std::string log = suitetest::u8string(dir / suitetest::u8path("Состояние/chapterview/watched.log"));
  const std::string course = "C:/Курс", item = "03 Урок/Вступление.wav";
  const struct {
    const char* position;
    const char* says;
  } runs[] = {{"15000", "nowhere\n"}, {"42000", "left at 15000\n"}, {"61000", "left at 42000\n"}};
  for (const auto& r : runs) {
    const auto run = suitetest::runProgram(WATCHRUN_EXE, {log, course, item, r.position});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, r.says);
  }
  const chapterview::LoadedHistory h = chapterview::readWatchLog(log);
  EXPECT_EQ(h.problem, "");
  EXPECT_EQ(h.history.resumeAt(course, item, {1000, 42}), 61000);
}

}  // namespace
