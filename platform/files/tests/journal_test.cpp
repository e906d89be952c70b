// The one journal behind the run history and the watch log: whole lines
// from writers at once, a cut line ended, a write the disc cut short taken
// back, a replaced journal reopened, a bounded lock, nothing that is not a
// file ever waited on, rewrites, tail reads, and the worker thread.
#include "journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "fileinfo.h"
#include "folderlist.h"
#include "paths.h"
#include "patience.h"
#include "replace.h"
#include "scratchfolder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace files {
namespace {

constexpr std::string_view what = "the test journal";

class JournalFile : public ::testing::Test {
 protected:
  suitetest::ScratchFolder scratch{"journal"};
  std::string dir = fromPath(scratch.path());
  std::string path = join(dir, "deep/er/j.log");

  std::string read(std::uint64_t tail = 0, JournalRead* got = nullptr) {
    std::string all;
    const JournalRead r = readJournal(path, what, tail, [&](std::string_view b) { all.append(b); });
    if (got) *got = r;
    return all;
  }
  std::size_t filesIn(const std::string& folder) {
    std::error_code ec;
    return listFolder(folder, ec).size();
  }
};

TEST_F(JournalFile, AppendsMakeTheFoldersAndEndALineLeftUnfinished) {
  JournalRead r;
  EXPECT_EQ(read(0, &r), "");
  EXPECT_TRUE(r.missing);
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(appendJournalLine(path, "one\n", what), "");
  // A program that died in the middle of its write.
  { std::ofstream(toPath(path), std::ios::app | std::ios::binary) << "tw"; }
  EXPECT_EQ(appendJournalLine(path, "three\n", what), "");
  EXPECT_EQ(read(0, &r), "one\ntw\nthree\n");
  EXPECT_FALSE(r.missing);
  EXPECT_TRUE(r.whole);
  EXPECT_EQ(r.end, 13u);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the student's own data";
#endif
}

// Two writers, each with its own handle as two programs have, append long
// lines at once: each line stays whole.
TEST_F(JournalFile, WritersAtOnceTearNoLine) {
  constexpr int each = 300;
  const std::string a(20000, 'a'), b(30000, 'b');
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < each; ++i) ASSERT_EQ(appendJournalLine(path, text + "\n", what), "");
  };
  std::thread ta(writer, a), tb(writer, b);
  ta.join();
  tb.join();
  std::istringstream lines(read());
  int as = 0, bs = 0;
  for (std::string line; std::getline(lines, line);) {
    as += line == a;
    bs += line == b;
    ASSERT_TRUE(line == a || line == b) << "a torn line of " << line.size() << " bytes";
  }
  EXPECT_EQ(as, each);
  EXPECT_EQ(bs, each);
}

// A disc that fills in the middle of a line: the part written is taken back,
// so no fragment is left to join the next line.
TEST_F(JournalFile, AWriteTheDiscCutShortIsTakenBack) {
  ASSERT_EQ(appendJournalLine(path, "resume\tfirst\t46000\n", what), "");
  failWritesAfterForTests(9);
  const std::string problem = appendJournalLine(path, "resume\tsecond\t1798730247306698033\t1\n", what);
  failWritesAfterForTests(-1);
  EXPECT_NE(problem.find("No space left on device"), std::string::npos) << problem;
  EXPECT_NE(problem.find("j.log"), std::string::npos) << problem;
  EXPECT_EQ(read(), "resume\tfirst\t46000\n");
  ASSERT_EQ(appendJournalLine(path, "resume\tthird\t12000\n", what), "");
  EXPECT_EQ(read(), "resume\tfirst\t46000\nresume\tthird\t12000\n");
}

#ifndef _WIN32
// The same with a real failure of the system: a limit on the file's size
// stands in for the full disc (it binds root too), in a child process.
TEST_F(JournalFile, AWriteTheSystemRefusedHalfwayIsTakenBack) {
  const std::string first = "resume\tfirst\t46000\n";
  ASSERT_EQ(appendJournalLine(path, first, what), "");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{first.size() + 10, first.size() + 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string problem = appendJournalLine(path, std::string(100, 'x') + "\n", what);
    ::_exit(problem.find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's append did not fail as expected";
  EXPECT_EQ(read(), first);
}
#endif

// Whatever stands in the way, the append says why in a sentence and
// returns; nothing waits for a reader, and reading says what it can.
TEST_F(JournalFile, WhatIsNotAJournalIsRefusedAtOnce) {
  struct Case {
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases;
  std::filesystem::create_directories(toPath(join(dir, "folder/j.log")));
  cases.push_back({join(dir, "folder/j.log"), ""});
  suitetest::writeFile(toPath(join(dir, "file")), "a file where a folder should be");
  cases.push_back({join(dir, "file/j.log"), ""});
#ifndef _WIN32
  cases.back().reason = "Not a directory";
  cases.front().reason = "Is a directory";
  std::filesystem::create_directories(toPath(join(dir, "pipe")));
  ASSERT_EQ(::mkfifo(join(dir, "pipe/j.log").c_str(), 0600), 0);
  cases.push_back({join(dir, "pipe/j.log"), "it is not a file"});
  std::filesystem::create_directories(toPath(join(dir, "device")));
  std::filesystem::create_symlink("/dev/full", toPath(join(dir, "device/j.log")));
  cases.push_back({join(dir, "device/j.log"), "it is not a file"});
#endif
  for (const Case& c : cases) {
    const std::string problem = appendJournalLine(c.path, "line\n", what);
    EXPECT_NE(problem, "") << c.path;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_NE(problem.find(what), std::string::npos) << problem;
    const JournalRead r = readJournal(c.path, what, 0, [&](std::string_view) { ADD_FAILURE() << c.path; });
    EXPECT_TRUE(r.missing || r.problem != "") << c.path;
  }
  EXPECT_NE(readJournal(join(dir, "folder/j.log"), what, 0, [](std::string_view) {}).problem, "");
}

// A lock held by something stuck costs the lock's patience, not the line.
TEST_F(JournalFile, ALockHeldTooLongIsGoneWithout) {
  ASSERT_EQ(appendJournalLine(path, "one\n", what), "");
  std::error_code ec;
  File stuck = File::open(path, File::Mode::Read, ec);
  ASSERT_EQ(stuck.lock(true, std::chrono::milliseconds(0)), File::Lock::Held);
  EXPECT_EQ(appendJournalLine(path, "two\n", what), "");
  EXPECT_EQ(read(), "one\ntwo\n");
  // A rewrite must not go without it: it would lose what the holder appends.
  const JournalRewrite w =
      rewriteJournal(path, what, [](const File&, std::uint64_t, File&, std::error_code&) {
        ADD_FAILURE() << "rewritten without the lock";
        return Rewrite::Replace;
      });
  EXPECT_NE(w.problem.find("The test journal"), std::string::npos) << w.problem;
  EXPECT_NE(w.problem.find("in use"), std::string::npos) << w.problem;
  EXPECT_FALSE(w.replaced);
}

// A writer that opened the journal just before it was replaced writes to
// the new file, never to the old one no name leads to.
TEST_F(JournalFile, AWriterReopensAJournalReplacedUnderIt) {
  ASSERT_EQ(appendJournalLine(path, "old\n", what), "");
  std::error_code ec;
  File holder = File::open(path, File::Mode::Read, ec);
  ASSERT_EQ(holder.lock(true, std::chrono::milliseconds(0)), File::Lock::Held);
  auto appended = std::async(std::launch::async, [&] { return appendJournalLine(path, "late\n", what); });
  // Give the writer time to open the old file and wait on its lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string freshName;
  File fresh = createBeside(path, freshName, ec);
  std::size_t n = 0;
  ASSERT_TRUE(fresh.write("new\n", n, ec));
  fresh.close();
  ASSERT_TRUE(replaceFile(freshName, path, ec)) << ec.message();
  holder.close();
  EXPECT_EQ(appended.get(), "");
  EXPECT_EQ(read(), "new\nlate\n");
}

// A rewrite keeps what it is given to keep; one that is not wanted leaves
// the journal as it was; neither leaves a file behind.
TEST_F(JournalFile, RewritesReplaceInOneStepOrLeaveItBe) {
  ASSERT_EQ(appendJournalLine(path, "drop\nkeep\ndrop\n", what), "");
#ifndef _WIN32
  ::chmod(path.c_str(), 0640);
#endif
  auto keepOnly = [](const File& old, std::uint64_t size, File& fresh, std::error_code& ec) {
    std::string all(size, '\0');
    all.resize(old.readAt(all.data(), all.size(), 0, ec));
    std::size_t n = 0;
    fresh.write(all.find("drop") == std::string::npos ? all : std::string("keep\n"), n, ec);
    return all.find("drop") == std::string::npos ? Rewrite::Keep : Rewrite::Replace;
  };
  JournalRewrite w = rewriteJournal(path, what, keepOnly);
  EXPECT_EQ(w.problem, "");
  EXPECT_TRUE(w.replaced);
  EXPECT_EQ(read(), "keep\n");
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
  w = rewriteJournal(path, what, keepOnly);
  EXPECT_FALSE(w.replaced);
  EXPECT_EQ(read(), "keep\n");
  EXPECT_EQ(filesIn(join(dir, "deep/er")), 1u) << "no temporary file left behind";
  EXPECT_TRUE(rewriteJournal(join(dir, "none"), what, keepOnly).missing);
}

// Only the newest part of an outsized journal is read, from a line's start.
TEST_F(JournalFile, ATailReadStartsAtALine) {
  ASSERT_EQ(appendJournalLine(path, "0123456789\nabcdefghij\nlast\n", what), "");
  JournalRead r;
  EXPECT_EQ(read(8, &r), "last\n");
  EXPECT_FALSE(r.whole);
  EXPECT_EQ(read(16), "abcdefghij\nlast\n");
  EXPECT_EQ(read(1000), "0123456789\nabcdefghij\nlast\n");
}

// The worker: jobs in the order given, so a read after an append sees it;
// the last append's failure is kept until one works; no answer reaches an
// asker that is gone.
TEST_F(JournalFile, TheWorkerKeepsOrderAndTheLastProblem) {
  std::promise<std::string> seen;
  {
    Journal j(path, std::string(what));
    j.append("one\n");
    j.post([&](Journal::Worker& w) {
      std::string all;
      readJournal(w.path(), w.what(), 0, [&](std::string_view b) { all.append(b); });
      w.report([&] { seen.set_value(all); });
    });
    ASSERT_TRUE(j.settle(std::chrono::milliseconds(suitetest::patienceMs)));
    EXPECT_EQ(seen.get_future().get(), "one\n");
    EXPECT_EQ(j.problem(), "");
    failWritesAfterForTests(0);
    j.append("two\n");
    ASSERT_TRUE(j.settle(std::chrono::milliseconds(suitetest::patienceMs)));
    failWritesAfterForTests(-1);
    EXPECT_NE(j.problem(), "");
    j.append("three\n");
    ASSERT_TRUE(j.settle(std::chrono::milliseconds(suitetest::patienceMs)));
    EXPECT_EQ(j.problem(), "");
    j.append("four\n");  // written on the way out
  }
  EXPECT_EQ(read(), "one\nthree\nfour\n");

  // A job stuck past the drain limit outlives its journal; its answer then
  // reaches no one.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  auto release = std::make_shared<std::promise<void>>();
  auto finished = std::make_shared<std::promise<void>>();
  auto done = finished->get_future();
  {
    Journal j(path, std::string(what));
    j.post([answered, gate = release->get_future().share(), finished](Journal::Worker& w) {
      gate.wait();
      w.report([&] { *answered = true; });
      finished->set_value();
    });
  }
  release->set_value();
  ASSERT_EQ(done.wait_for(std::chrono::milliseconds(suitetest::patienceMs)), std::future_status::ready);
  EXPECT_FALSE(*answered);
}

}  // namespace
}  // namespace files
