// The history on disk: two writers at once, a file that cannot be written,
// forgetting a lesson, a lesson's progress and the service off the drill's thread.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "historyfile.h"
#include "historysample.h"
#include "historyservice.h"
#include "lessonprogress.h"
#include "runhistory.h"
#include "scratchfolder.h"

namespace keyloft {
namespace {

namespace fs = std::filesystem;
using TempDir = suitetest::ScratchFolder;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class HistoryFile : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path file = dir.path() / "data" / "keyloft" / "history.jsonl";

  std::vector<RunRecord> records(HistoryScan* scan = nullptr) {
    std::vector<RunRecord> out;
    const HistoryScan s = scanHistoryFile(file, [&](const RunRecord& r) { out.push_back(r); });
    if (scan) *scan = s;
    return out;
  }
};

TEST_F(HistoryFile, PathFollowsTheDataFolderOfTheDesktop) {
  EXPECT_EQ(historyPath("/x/data", "/home/ann"), fs::path("/x/data/keyloft/history.jsonl"));
  EXPECT_EQ(historyPath(nullptr, "/home/ann"), fs::path("/home/ann/.local/share/keyloft/history.jsonl"));
  EXPECT_EQ(historyPath("relative", "/home/ann"), fs::path("/home/ann/.local/share/keyloft/history.jsonl"));
  EXPECT_EQ(historyPath(nullptr, nullptr), fs::path());
}

TEST_F(HistoryFile, AppendsMakeTheFolderAndEndALineLeftUnfinished) {
  HistoryScan scan;
  EXPECT_TRUE(records(&scan).empty());
  EXPECT_TRUE(scan.missing);
  EXPECT_FALSE(scan.problem);

  ASSERT_EQ(appendHistoryLine(file, formatRecord(sample("/one"))), std::nullopt);
  // A copy that died in the middle of its write.
  std::ofstream(file, std::ios::app | std::ios::binary) << "{\"keyloft\":1,\"time\":\"20";
  ASSERT_EQ(appendHistoryLine(file, formatRecord(sample("/two"))), std::nullopt);

  const auto runs = records(&scan);
  ASSERT_EQ(runs.size(), 2u) << readAll(file);
  EXPECT_EQ(runs[1].folder, "/two");
  EXPECT_EQ(scan.counts.damaged, 1u);
  EXPECT_FALSE(scan.counts.unfinishedLastLine);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the student's own data";
}

// Two programs writing at the same moment: every line stays whole. The
// records are long (many misses), so a writer that wrote in pieces would
// interleave them.
TEST_F(HistoryFile, TwoProgramsAppendingAtOnceTearNoLine) {
  constexpr int writers = 2, perWriter = 400;
  RunRecord r = sample();
  r.misses.clear();
  for (int e = 33; e < 127; ++e)
    for (int t = 33; t < 60; ++t) r.misses.push_back({static_cast<unsigned char>(e), t, 1 + e % 5});
  ASSERT_GT(formatRecord(r).size(), 16000u);
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      RunRecord mine = r;
      mine.folder = "/writer" + std::to_string(w);
      for (int i = 0; i < perWriter; ++i) {
        mine.seconds = i + 1;
        if (appendHistoryLine(file, formatRecord(mine))) _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HistoryScan scan;
  const auto runs = records(&scan);
  EXPECT_EQ(runs.size(), static_cast<std::size_t>(writers * perWriter));
  EXPECT_EQ(scan.counts.damaged, 0u);
  EXPECT_EQ(scan.counts.foreign, 0u);
  for (const auto& run : runs) {
    RunRecord expected = r;
    expected.folder = run.folder;
    expected.seconds = run.seconds;
    ASSERT_EQ(run, expected);
  }
}

// Whatever stands in the way, the append says why in a sentence and returns;
// nothing hangs, and reading says what it can.
TEST_F(HistoryFile, AnUnwritableHistorySaysWhy) {
  const fs::path inPlace = dir.path() / "folder-in-place" / "history.jsonl";
  fs::create_directories(inPlace);
  const fs::path blocked = dir.path() / "file-as-folder" / "keyloft" / "history.jsonl";
  dir.write("file-as-folder/keyloft", "not a folder");
  const fs::path device = dir.path() / "device" / "history.jsonl";
  fs::create_directories(device.parent_path());
  fs::create_symlink("/dev/full", device);
  const fs::path pipe = dir.path() / "pipe" / "history.jsonl";
  fs::create_directories(pipe.parent_path());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  const struct {
    fs::path file;
    const char* reason;
  } cases[] = {{inPlace, "Is a directory"},
               {blocked, "Not a directory"},
               {device, "it is not a file"},
               {pipe, "it is not a file"}};  // nobody reads the pipe: no wait for one
  for (const auto& c : cases) {
    const auto problem = appendHistoryLine(c.file, formatRecord(sample()));
    ASSERT_TRUE(problem) << c.file;
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    EXPECT_NE(problem->find(c.file.parent_path().filename().string()), std::string::npos) << *problem;
    const HistoryScan scan = scanHistoryFile(c.file, [](const RunRecord&) { FAIL(); });
    EXPECT_TRUE(scan.problem || scan.missing) << c.file;
  }
  EXPECT_TRUE(scanHistoryFile(inPlace, [](const RunRecord&) {}).problem);
  EXPECT_TRUE(scanHistoryFile(pipe, [](const RunRecord&) {}).problem)
      << "a pipe is no history, and is not waited on";
}

// A disc that fills in the middle of a line: the part written is taken back,
// so the next run's line is whole. A limit on the file's size stands in for
// the full disc (it binds root too).
TEST_F(HistoryFile, ALineTheDiscHadNoRoomForIsTakenBack) {
  const std::string first = formatRecord(sample("/first"));
  ASSERT_EQ(appendHistoryLine(file, first), std::nullopt);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{first.size() + 40, first.size() + 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto problem = appendHistoryLine(file, formatRecord(sample("/cut")));
    _exit(problem && problem->find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's append did not fail as expected";
  EXPECT_EQ(readAll(file), first);
  ASSERT_EQ(appendHistoryLine(file, formatRecord(sample("/after"))), std::nullopt);
  HistoryScan scan;
  EXPECT_EQ(records(&scan).size(), 2u);
  EXPECT_EQ(scan.counts.damaged, 0u);
}

TEST_F(HistoryFile, ForgettingALessonKeepsEveryOtherLineByteForByte) {
  const std::string keepA = formatRecord(sample("/other")), drop = formatRecord(sample("/this"));
  const std::string damaged = "{\"keyloft\":1,\"folder\":\"/this\"\n", foreign = "teacher's note\r\n";
  const std::string longLine = std::string(maxHistoryLine + 10, 'z') + "\n";
  dir.write("data/keyloft/history.jsonl",
            drop + keepA + damaged + drop + foreign + longLine + drop + "{\"keyl");
  ::chmod(file.c_str(), 0640);

  const ForgetOutcome out = forgetLessonRecords(file, "/this");
  EXPECT_EQ(out.problem, std::nullopt);
  EXPECT_EQ(out.removed, 3u);
  EXPECT_EQ(readAll(file), keepA + damaged + foreign + longLine + "{\"keyl");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";

  EXPECT_EQ(forgetLessonRecords(file, "/this").removed, 0u);
  EXPECT_EQ(forgetLessonRecords(dir.path() / "none.jsonl", "/this").problem, std::nullopt);
}

TEST_F(HistoryFile, ProgressOfOneLessonAddsUpItsRunsOnly) {
  RunRecord first = sample("/this", 45, 5);
  first.misses = {{'a', 's', 2}, {'a', 'q', 1}, {';', 'l', 1}};
  RunRecord second = sample("/this", 50, 0);
  second.misses = {{'a', 'q', 2}};
  second.title = "Home Row, new title";
  second.seconds = 0;
  RunRecord other = sample("/other");
  other.misses = {{'a', 's', 50}};
  for (const auto& r : {first, other, second})
    ASSERT_EQ(appendHistoryLine(file, formatRecord(r)), std::nullopt);

  const LessonProgress p = readLessonProgress(file, "/this");
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.title, "Home Row, new title");
  EXPECT_DOUBLE_EQ(*p.runs[0].charactersPerMinute(), 100.0);
  EXPECT_DOUBLE_EQ(*p.runs[0].accuracy(), 90.0);
  EXPECT_FALSE(p.runs[1].charactersPerMinute());
  // 'a': s 2, q 3 over both runs; the tie-free top substitute is q.
  EXPECT_EQ(p.missed('a').total, 5);
  EXPECT_EQ(p.missed('a').topTyped, 'q');
  EXPECT_EQ(p.missed(';').total, 1);
  EXPECT_EQ(p.missed('s').total, 0);
  EXPECT_EQ(p.mostMissedTotal(), 5);
}

// A run's speed is the one its Lesson Report showed: 100 keys in 61 s made 98.
TEST(LessonChart, RunSpeedIsTheReportedOne) {
  const LessonProgress::Run run{0, 0, true, 61, 90, 10};
  EXPECT_DOUBLE_EQ(*run.charactersPerMinute(), 98.0);
}

TEST(LessonChart, PointsInTimeOrderAndLongHistoriesInMeansOfGroups) {
  std::vector<LessonProgress::Run> runs;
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
    service.readLesson("/this", [&](LessonProgress p) { seen = std::move(p); });
    ASSERT_TRUE(service.settle(std::chrono::seconds(10)));
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->runs.size(), 2u);
    EXPECT_GT(seen->runs[1].time, 1700000000) << "stamped with the current time";
    EXPECT_EQ(service.writeProblem(), "");
  }
  const fs::path inPlace = dir.path() / "in-place";
  fs::create_directories(inPlace);
  HistoryService broken(inPlace);
  broken.record(sample());
  ASSERT_TRUE(broken.settle(std::chrono::seconds(10)));
  EXPECT_NE(broken.writeProblem().find("Is a directory"), std::string::npos);
}

}  // namespace
}  // namespace keyloft
