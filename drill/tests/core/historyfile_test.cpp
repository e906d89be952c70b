// The history on disk: records through a cut line, forgetting a lesson, a
// lesson's progress and the service off the drill's thread. How lines are
// appended, locked and taken back is the journal's (platform/files tests).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "historyfile.h"
#include "historysample.h"
#include "historyservice.h"
#include "lessonprogress.h"
#include "paths.h"
#include "runhistory.h"
#include "scratchfolder.h"

namespace keyloft {
namespace {

namespace fs = std::filesystem;
using TempDir = suitetest::ScratchFolder;

// Reads in binary, so line ends come back exactly as stored. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::string& p) {
  std::ifstream in(files::toPath(p), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class HistoryFile : public ::testing::Test {
 protected:
  TempDir dir;
  // Neither data nor keyloft exists yet, so a test that appends also relies on the folders being
  // made. dir must stay declared before this member, which is built from its path.
  std::string file = files::fromPath(dir.path() / "data" / "keyloft" / "history.jsonl");

  // Returns the readable records in file order; the optional scan receives the counts and any
  // problem for tests that look at the other lines.
  std::vector<RunRecord> records(HistoryScan* scan = nullptr) {
    std::vector<RunRecord> out;
    const HistoryScan s = scanHistoryFile(file, [&](const RunRecord& r) { out.push_back(r); });
    if (scan) *scan = s;
    return out;
  }
};

// The first argument is the data folder, the second the home folder. Only an absolute data folder
// is used; a relative one is treated as if unset. With neither there is no path, and the result is
// empty.
TEST_F(HistoryFile, PathFollowsTheDataFolderOfTheDesktop) {
  EXPECT_EQ(historyPath("/x/data", "/home/ann"), "/x/data/keyloft/history.jsonl");
  EXPECT_EQ(historyPath(nullptr, "/home/ann"), "/home/ann/.local/share/keyloft/history.jsonl");
  EXPECT_EQ(historyPath("relative", "/home/ann"), "/home/ann/.local/share/keyloft/history.jsonl");
  EXPECT_EQ(historyPath(nullptr, nullptr), "");
}

TEST_F(HistoryFile, AppendsMakeTheFolderAndEndALineLeftUnfinished) {
  HistoryScan scan;
  EXPECT_TRUE(records(&scan).empty());
  // A history that does not exist yet is flagged as missing but is not a problem, as before a
  // first run.
  EXPECT_TRUE(scan.missing);
  EXPECT_FALSE(scan.problem);

  ASSERT_EQ(appendHistoryLine(file, formatRecord(sample("/one"))), std::nullopt);
  // A copy that died in the middle of its write.
  std::ofstream(files::toPath(file), std::ios::app | std::ios::binary) << "{\"keyloft\":1,\"time\":\"20";
  // The file now ends in the middle of a line. This append has to close that line first, or the
  // new record would be glued to the fragment and both would be lost.
  ASSERT_EQ(appendHistoryLine(file, formatRecord(sample("/two"))), std::nullopt);

  const auto runs = records(&scan);
  ASSERT_EQ(runs.size(), 2u) << readAll(file);
  EXPECT_EQ(runs[1].folder, "/two");
  // Once closed, the fragment counts as a damaged line and no longer as an unfinished last one.
  EXPECT_EQ(scan.counts.damaged, 1u);
  EXPECT_FALSE(scan.counts.unfinishedLastLine);
}

TEST_F(HistoryFile, ForgettingALessonKeepsEveryOtherLineByteForByte) {
  const std::string keepA = formatRecord(sample("/other")), drop = formatRecord(sample("/this"));
  // The damaged line names "/this" too but must survive, since only lines that read as whole
  // records are removed. The foreign line keeps its CR LF, and longLine exceeds the length limit,
  // so copying may not depend on a line being readable.
  const std::string damaged = "{\"keyloft\":1,\"folder\":\"/this\"\n", foreign = "teacher's note\r\n";
  const std::string longLine = std::string(maxHistoryLine + 10, 'z') + "\n";
  dir.write("data/keyloft/history.jsonl",
            drop + keepA + damaged + drop + foreign + longLine + drop + "{\"keyl");

  const ForgetOutcome out = forgetLessonRecords(file, "/this");
  EXPECT_EQ(out.problem, std::nullopt);
  EXPECT_EQ(out.removed, 3u);
  EXPECT_EQ(readAll(file), keepA + damaged + foreign + longLine + "{\"keyl");
  // The only entry left in the folder is the history file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data" / "keyloft"), fs::directory_iterator()),
            1)
      << "no temporary file left behind";

  // Forgetting again finds nothing to remove, and a file that does not exist is no problem either.
  EXPECT_EQ(forgetLessonRecords(file, "/this").removed, 0u);
  EXPECT_EQ(forgetLessonRecords(files::fromPath(dir.path() / "none.jsonl"), "/this").problem, std::nullopt);
}

TEST_F(HistoryFile, ProgressOfOneLessonAddsUpItsRunsOnly) {
  RunRecord first = sample("/this", 45, 5);
  first.misses = {{'a', 's', 2}, {'a', 'q', 1}, {';', 'l', 1}};
  RunRecord second = sample("/this", 50, 0);
  second.misses = {{'a', 'q', 2}};
  second.title = "Home Row, new title";
  // A run of 0 seconds has no speed, so charactersPerMinute is empty for it instead of dividing by
  // zero.
  second.seconds = 0;
  RunRecord other = sample("/other");
  // The other lesson's 50 misses on the same key would swamp the sums if its record, written
  // between the two, were let in.
  other.misses = {{'a', 's', 50}};
  for (const auto& r : {first, other, second})
    ASSERT_EQ(appendHistoryLine(file, formatRecord(r)), std::nullopt);

  const LessonProgress p = readLessonProgress(file, "/this");
  ASSERT_EQ(p.runs.size(), 2u);
  // The title comes from the latest run, so a renamed lesson shows its new name.
  EXPECT_EQ(p.title, "Home Row, new title");
  EXPECT_DOUBLE_EQ(*p.runs[0].charactersPerMinute(), 100.0);
  EXPECT_DOUBLE_EQ(*p.runs[0].accuracy(), 90.0);
  EXPECT_FALSE(p.runs[1].charactersPerMinute());
  // 'a': s 2, q 3 over both runs; the tie-free top substitute is q.
  EXPECT_EQ(p.missed('a').total, 5);
  EXPECT_EQ(p.missed('a').topTyped, 'q');
  EXPECT_EQ(p.missed(';').total, 1);
  // Misses are kept under the expected character; s was only typed by mistake, so it has none of
  // its own.
  EXPECT_EQ(p.missed('s').total, 0);
  EXPECT_EQ(p.mostMissedTotal(), 5);
}

// A run's speed is the one its Lesson Report showed: 100 keys in 61 s made 98.
TEST(LessonChart, RunSpeedIsTheReportedOne) {
  // 100 keys in 61 seconds are 98.36 a minute; the speed is rounded to a whole number.
  const LessonProgress::Run run{0, 0, true, 61, 90, 10};
  EXPECT_DOUBLE_EQ(*run.charactersPerMinute(), 98.0);
}

TEST(LessonChart, PointsInTimeOrderAndLongHistoriesInMeansOfGroups) {
  std::vector<LessonProgress::Run> runs;
  // The runs go in newest first, times 1090 down to 1000. Each lasts 60 seconds, so its speed
  // equals its right keys, 90 down to 0, and a wrong order shows at once.
  for (int i = 0; i < 10; ++i) runs.push_back({1000 + (9 - i) * 10, 0, true, 60, 10 * (9 - i), 0});
  runs.push_back({5, 0, false, 0, 0, 0});  // no time and no key: no speed, no accuracy
  auto points = chartPoints(runs, 100);
  ASSERT_EQ(points.size(), 11u);
  EXPECT_EQ(points[0].time, 5);
  EXPECT_FALSE(points[0].charactersPerMinute);
  EXPECT_FALSE(points[0].accuracy);
  EXPECT_EQ(points[1].time, 1000);
  EXPECT_DOUBLE_EQ(*points[1].charactersPerMinute, 0.0);
  EXPECT_DOUBLE_EQ(*points[10].charactersPerMinute, 90.0);

  // At most 4 points for 11 runs means 3 runs a group and 2 in the last. The first group holds
  // times 5, 1000 and 1010 and takes the last as its own; its mean is (0 + 10) / 2. The last group
  // gives (80 + 90) / 2 = 85.
  points = chartPoints(runs, 4);  // 11 runs in groups of 3
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].runs, 3);
  EXPECT_EQ(points[0].time, 1010);
  EXPECT_DOUBLE_EQ(*points[0].charactersPerMinute, 5.0) << "the run without time is left out of the mean";
  EXPECT_DOUBLE_EQ(*points[3].charactersPerMinute, 85.0);
  EXPECT_EQ(points[3].runs, 2);
}

TEST(LessonChart, NotesSayWhatWentWrongAndWhatThePictureCannotShow) {
  LessonProgress p;
  EXPECT_TRUE(progressNotes(p, "").empty());
  RunRecord r = sample();
  // Only characters without a key on the picture are noted, so the miss on a is left out. The
  // others are listed by character code, 0xA0 before 0xE9, not in the order they were added.
  r.misses = {{0xE9, 'e', 2}, {'a', 's', 1}, {0xA0, ' ', 1}};
  p.add(r);
  p.scan.counts.damaged = 1;
  p.scan.counts.foreign = 3;
  p.scan.counts.newer = 2;
  p.scan.counts.unfinishedLastLine = true;
  p.scan.problem = "Cannot read the history file /h: Input/output error.";
  EXPECT_EQ(
      progressNotes(p, "Cannot write to the history file /h: No space left on device."),
      (std::vector<std::string>{
          "Your last run could not be saved. Cannot write to the history file /h: No space left on device.",
          "Your progress could not be read. Cannot read the history file /h: Input/output error.",
          "1 line of the history file is damaged and skipped.",
          "3 lines of the history file were not written by Keyloft and are skipped.",
          "2 lines of the history file come from a newer Keyloft and are skipped.",
          "The last line of the history file is unfinished and skipped.",
          "Missed, with no key on the picture: no-break space 1 time, \xC3\xA9 2 times.",
      }));
}

// The drill hands over its run without waiting, and a read asked for later sees it.
TEST_F(HistoryFile, ServiceWritesInOrderAndReportsAFailedWrite) {
  {
    HistoryService service(file);
    service.record(sample("/this"));
    RunRecord unstamped = sample("/this");
    unstamped.time = 0;
    service.record(unstamped);
    std::optional<LessonProgress> seen;
    // The read is queued behind both records, so it sees two runs. The callback fills the local
    // seen, which may only be looked at once settle has returned true.
    service.readLesson("/this", [&](LessonProgress p) { seen = std::move(p); });
    ASSERT_TRUE(service.settle(std::chrono::seconds(10)));
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->runs.size(), 2u);
    EXPECT_GT(seen->runs[1].time, 1700000000) << "stamped with the current time";
    EXPECT_EQ(service.writeProblem(), "");
  }
  // A folder stands where the history file should be, so the write must fail. record gives no sign
  // of it; the failure is read from writeProblem after settle.
  fs::create_directories(dir.path() / "in-place");
  HistoryService broken(files::fromPath(dir.path() / "in-place"));
  broken.record(sample());
  ASSERT_TRUE(broken.settle(std::chrono::seconds(10)));
  EXPECT_NE(broken.writeProblem().find("history file"), std::string::npos) << broken.writeProblem();
}

}  // namespace
}  // namespace keyloft
