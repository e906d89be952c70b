// The watch history: which positions and marks are kept, how the log reads
// back (damaged, foreign and cut-short lines included), and the journal's
// file work when the file is missing, shared, or not a file at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "file.h"
#include "paths.h"
#include "patience.h"
#include "scratchfolder.h"
#include "watchhistory.h"
#include "watchjournal.h"

using namespace chapterview;

namespace {

WatchEvent resume(const std::string& item, std::int64_t ms, FileStamp stamp = {100, 7}) {
  WatchEvent e;
  e.kind = WatchEvent::Kind::Resume;
  e.folder = "/course";
  e.item = item;
  e.stamp = stamp;
  e.positionMs = ms;
  return e;
}

WatchEvent about(WatchEvent::Kind kind, const std::string& item, FileStamp stamp = {100, 7}) {
  WatchEvent e = resume(item, 0, stamp);
  e.kind = kind;
  return e;
}

WatchEvent option(const std::string& name, bool on) {
  WatchEvent e;
  e.kind = WatchEvent::Kind::Option;
  e.option = name;
  e.on = on;
  return e;
}

std::string readAll(const std::string& path) {
  std::ifstream f(files::toPath(path), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Positions in the opening seconds or the closing 5 % are not worth
// resuming from; past 90 % an item counts as watched.
TEST(WatchRules, WhatIsKeptAndWhatIsWatched) {
  struct Row {
    std::int64_t pos, dur;
    bool keep, watched;
  };
  const Row rows[] = {
      {0, 600000, false, false},     {9999, 600000, false, false},  {10000, 600000, true, false},
      {192000, 600000, true, false}, {540000, 600000, true, false}, {540001, 600000, true, true},
      {569999, 600000, true, true},  {570000, 600000, false, true}, {600000, 600000, false, true},
      {15000, 0, true, false},       {15000, -1, true, false},      {9000, 9500, false, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(keepsResume(r.pos, r.dur), r.keep) << r.pos << " of " << r.dur;
    EXPECT_EQ(countsAsWatched(r.pos, r.dur), r.watched) << r.pos << " of " << r.dur;
  }
}

// Names are native bytes: whatever they hold comes back, and each event is
// one line of UTF-8 text with its fields apart.
TEST(WatchLog, LinesKeepEveryNameAndStayOneLine) {
  const std::string names[] = {"01 Intro/clip.mp4", "tab\there/new\nline.wav", "100%/caf\xC3\xA9.avi",
                               "latin\xE9/\xFF\xFE.mp3", "cr\r/del\x7F.wmv"};
  for (const std::string& name : names) {
    WatchEvent e = resume(name, 192000, {123456789012, -5});
    e.folder = "/media/disc " + name;
    const std::string line = logLine(e);
    ASSERT_EQ(line.back(), '\n');
    const std::string_view body(line.data(), line.size() - 1);
    EXPECT_EQ(body.find('\n'), std::string_view::npos) << line;
    EXPECT_EQ(body.find('\r'), std::string_view::npos) << line;
    auto back = parseLogLine(body);
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->folder, e.folder);
    EXPECT_EQ(back->item, name);
    EXPECT_EQ(back->stamp, e.stamp);
    EXPECT_EQ(back->positionMs, 192000);
  }
  auto opt = parseLogLine("option\tplayNext\t1");
  ASSERT_TRUE(opt);
  EXPECT_EQ(opt->option, "playNext");
  EXPECT_TRUE(opt->on);
}

// Lines that are not exactly ours are passed over, whatever they hold.
TEST(WatchLog, DamagedAndForeignLinesAreNotOurs) {
  const char* lines[] = {
      "",
      "resume",
      "resume\t/c\tx.mp4\t100\t7",            // no position
      "resume\t/c\tx.mp4\t100\t7\t12000\t9",  // one field too many
      "resume\t/c\tx.mp4\t100\t7\t-3",        // negative position
      "resume\t/c\tx.mp4\t1e3\t7\t12000",     // not a whole number
      "resume\t/c\tx.mp4\t100\t7\t12000 ",    // trailing space
      "resume\t\tx.mp4\t100\t7\t12000",       // no folder
      "watched\t/c\t\t100\t7",                // no item
      "watched\t/c\tbad%2.mp4\t100\t7",       // cut escape
      "watched\t/c\tbad%zz.mp4\t100\t7",      // not hex
      "forget\t/c\tx.mp4\t100",               // short
      "option\tplayNext\tyes",
      "option\t\t1",
      "Resume\t/c\tx.mp4\t100\t7\t12000",    // letter case matters
      "bookmark\t/c\tx.mp4\t100\t7\t12000",  // a later version's event
      "{\"json\": true}",
      "resume\t/c\tx.mp4\t99999999999999999999999\t7\t1",
  };
  for (const char* l : lines) EXPECT_FALSE(parseLogLine(l)) << l;
}

// The last event about an item wins; a replaced file is a new item.
TEST(WatchHistory, LastEventWinsAndAReplacedFileStartsAfresh) {
  WatchHistory h;
  const FileStamp old{100, 7}, replaced{100, 8};
  EXPECT_FALSE(h.knows("/course", "c/a.mp4"));
  h.apply(resume("c/a.mp4", 30000, old));
  h.apply(resume("c/a.mp4", 45000, old));
  EXPECT_TRUE(h.knows("/course", "c/a.mp4"));
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", old), 45000);
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", replaced), std::nullopt);
  EXPECT_EQ(h.resumeAt("/elsewhere", "c/a.mp4", old), std::nullopt);

  h.apply(about(WatchEvent::Kind::Watched, "c/a.mp4", old));
  h.apply(about(WatchEvent::Kind::Forget, "c/a.mp4", old));
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", old), std::nullopt);
  EXPECT_TRUE(h.isWatched("/course", "c/a.mp4", old));  // forgetting the place keeps the mark
  h.apply(resume("c/a.mp4", 60000, old));
  EXPECT_TRUE(h.isWatched("/course", "c/a.mp4", old));

  h.apply(resume("c/a.mp4", 20000, replaced));
  EXPECT_FALSE(h.isWatched("/course", "c/a.mp4", replaced));
  EXPECT_FALSE(h.isWatched("/course", "c/a.mp4", old));
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", replaced), 20000);

  EXPECT_EQ(h.option("playNext"), std::nullopt);
  h.apply(option("playNext", true));
  h.apply(option("playNext", false));
  EXPECT_EQ(h.option("playNext"), false);
}

// A place under the minimum is never one the player kept: such a line is a
// cut one made whole, and the place kept before it stands.
TEST(WatchHistory, APlaceUnderTheMinimumIsIgnored) {
  WatchHistory h;
  h.apply(resume("c/a.mp4", 46000));
  h.apply(resume("c/a.mp4", 1));
  h.apply(resume("c/a.mp4", minResumeMs - 1));
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", {100, 7}), 46000);
  h.apply(resume("c/b.mp4", 9000, {5, 5}));
  EXPECT_FALSE(h.knows("/course", "c/b.mp4"));
}

// A log read back: whole lines only, another system's line ends, foreign
// lines counted; its compacted form adds up to the same.
TEST(WatchHistory, LogReadsBackAndCompactsToTheSame) {
  std::string log = logLine(resume("c/a.mp4", 30000)) + "garbage\n" + logLine(option("subtitles", false)) +
                    "\n" + logLine(about(WatchEvent::Kind::Watched, "c/b.mp4"));
  std::string crlf = logLine(resume("c/b.mp4", 50000));
  crlf.insert(crlf.size() - 1, "\r");
  log += crlf;
  log += logLine(resume("c/a.mp4", 99000)).substr(0, 30);  // cut short while written

  WatchHistory h;
  EXPECT_EQ(h.applyLog(log), 1u);
  EXPECT_EQ(h.resumeAt("/course", "c/a.mp4", {100, 7}), 30000);
  EXPECT_EQ(h.resumeAt("/course", "c/b.mp4", {100, 7}), 50000);
  EXPECT_TRUE(h.isWatched("/course", "c/b.mp4", {100, 7}));
  EXPECT_EQ(h.option("subtitles"), false);
  EXPECT_EQ(h.facts(), 4u);

  WatchHistory again;
  EXPECT_EQ(again.applyLog(h.compacted()), 0u);
  EXPECT_EQ(again.compacted(), h.compacted());
  EXPECT_EQ(again.resumeAt("/course", "c/b.mp4", {100, 7}), 50000);
}

TEST(WatchJournalPath, StateHomeThenHome) {
  EXPECT_EQ(watchLogPath("/x/state", "/home/s"), "/x/state/chapterview/watched.log");
  EXPECT_EQ(watchLogPath("/x/state/", nullptr), "/x/state/chapterview/watched.log");
  EXPECT_EQ(watchLogPath(nullptr, "/home/s"), "/home/s/.local/state/chapterview/watched.log");
  EXPECT_EQ(watchLogPath("relative", "/home/s"), "/home/s/.local/state/chapterview/watched.log");
  EXPECT_EQ(watchLogPath("", nullptr), "");
  EXPECT_EQ(watchLogPath(nullptr, "relative"), "");
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  std::string path(const std::string& rel = "chapterview/watched.log") const {
    return files::fromPath(dir_.path() / rel);
  }
  // A journal on the path, and what it loaded.
  LoadedHistory open(const std::string& p, std::unique_ptr<WatchJournal>* keep = nullptr) {
    std::promise<LoadedHistory> got;
    auto j = std::make_unique<WatchJournal>(p, [&](LoadedHistory h) { got.set_value(std::move(h)); });
    auto f = got.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::milliseconds(suitetest::patienceMs)), std::future_status::ready);
    LoadedHistory h = f.get();
    if (keep) *keep = std::move(j);
    return h;
  }
  suitetest::ScratchFolder dir_{"watchjournal"};
};

// Events written by one journal are the history the next one loads; the
// folder is made on the way.
TEST_F(Journal, WritesWholeLinesThatTheNextRunReads) {
  std::unique_ptr<WatchJournal> j;
  LoadedHistory first = open(path(), &j);
  EXPECT_EQ(first.problem, "");
  EXPECT_EQ(first.history.facts(), 0u);
  j->append(resume("c/a.mp4", 42000));
  j->append(about(WatchEvent::Kind::Watched, "c/b.mp4"));
  j->append(option("playNext", true));
  EXPECT_TRUE(j->waitWritten(std::chrono::milliseconds(suitetest::patienceMs)));
  EXPECT_EQ(j->problem(), "");
  j.reset();

  EXPECT_EQ(readAll(path()), logLine(resume("c/a.mp4", 42000)) +
                                 logLine(about(WatchEvent::Kind::Watched, "c/b.mp4")) +
                                 logLine(option("playNext", true)));
  LoadedHistory second = open(path());
  EXPECT_EQ(second.history.resumeAt("/course", "c/a.mp4", {100, 7}), 42000);
  EXPECT_TRUE(second.history.isWatched("/course", "c/b.mp4", {100, 7}));
  EXPECT_EQ(second.history.option("playNext"), true);
}

// Neither a folder in the log's place nor no place for it at all stops the
// player: it is told, at once and once, that places are not kept.
TEST_F(Journal, WhatCannotBeKeptIsToldOnce) {
  std::filesystem::create_directories(files::toPath(path("folder/chapterview/watched.log")));
  std::vector<std::string> told;
  std::mutex m;
  {
    WatchJournal j(path("folder/chapterview/watched.log"), {}, [&](std::string p) {
      std::lock_guard g(m);
      told.push_back(std::move(p));
    });
    j.append(resume("c/a.mp4", 42000));
    j.append(resume("c/a.mp4", 43000));
    EXPECT_TRUE(j.waitWritten(std::chrono::milliseconds(suitetest::patienceMs)));
    EXPECT_NE(j.problem(), "");
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("watch log"), std::string::npos) << told[0];

  std::string none;
  LoadedHistory h = open("");
  EXPECT_NE(h.problem, "");
  WatchJournal j("", {}, [&](std::string p) { none = std::move(p); });
  EXPECT_NE(none, "");
}

// A full disc in the middle of a line: nothing of it stays to join the next
// line, so the place kept before stands; the student is told while places
// are not kept, and told again when they are.
TEST_F(Journal, AWriteCutByAFullDiscLeavesNoFragment) {
  std::vector<std::string> told;
  std::mutex m;
  {
    auto j = std::make_unique<WatchJournal>(path(), WatchJournal::Loaded{}, [&](std::string p) {
      std::lock_guard g(m);
      told.push_back(std::move(p));
    });
    j->append(resume("c/a.mp4", 46000));
    ASSERT_TRUE(j->waitWritten(std::chrono::milliseconds(suitetest::patienceMs)));
    // The disc fills after the line's first bytes: its position would be cut to a second.
    const std::string cut = logLine(resume("c/a.mp4", 17000));
    files::failWritesAfterForTests(static_cast<std::int64_t>(cut.size()) - 5);
    j->append(resume("c/a.mp4", 17000));
    ASSERT_TRUE(j->waitWritten(std::chrono::milliseconds(suitetest::patienceMs)));
    files::failWritesAfterForTests(-1);
    EXPECT_NE(j->problem().find("No space left on device"), std::string::npos) << j->problem();
    j->append(about(WatchEvent::Kind::Watched, "c/b.mp4"));
    ASSERT_TRUE(j->waitWritten(std::chrono::milliseconds(suitetest::patienceMs)));
    EXPECT_EQ(j->problem(), "");
  }
  EXPECT_EQ(readAll(path()),
            logLine(resume("c/a.mp4", 46000)) + logLine(about(WatchEvent::Kind::Watched, "c/b.mp4")));
  LoadedHistory again = open(path());
  EXPECT_EQ(again.foreignLines, 0u);
  EXPECT_EQ(again.history.resumeAt("/course", "c/a.mp4", {100, 7}), 46000);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0], "");
  EXPECT_EQ(told[1], "");
}

// Only the newest part of an outsized log is read, from a line's start.
TEST_F(Journal, AnOutsizedLogIsReadFromItsEnd) {
  std::string log;
  const std::string filler = logLine(resume("c/old.mp4", 11000));
  while (log.size() < maxLogBytes + 4096) log += filler;
  log += logLine(resume("c/new.mp4", 42000));
  suitetest::writeFile(path(), "garbage first\n" + log);
  LoadedHistory h = open(path());
  EXPECT_EQ(h.foreignLines, 0u);
  EXPECT_EQ(h.history.resumeAt("/course", "c/new.mp4", {100, 7}), 42000);
}

// A log of superseded events is rewritten as its facts; one with lines this
// program cannot read is left as it is.
TEST_F(Journal, RewritesAnOwnLogShortAndLeavesAForeignOne) {
  std::string log;
  for (int i = 0; i < 500; ++i) log += logLine(resume("c/a.mp4", 10000 + i));
  suitetest::writeFile(path(), log);
  open(path());
  EXPECT_EQ(readAll(path()), logLine(resume("c/a.mp4", 10499)));
  EXPECT_EQ(open(path()).history.resumeAt("/course", "c/a.mp4", {100, 7}), 10499);

  const std::string foreign = log + "bookmark\tfrom a later version\n";
  suitetest::writeFile(path(), foreign);
  open(path());
  EXPECT_EQ(readAll(path()), foreign);
  std::size_t left = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "chapterview")) {
    (void)e;
    ++left;
  }
  EXPECT_EQ(left, 1u) << "no temporary file stays behind";
}

// A file's stamp: its size and modification time; only plain files have one.
TEST_F(Journal, StampsOfPlainFilesOnly) {
  suitetest::writeFile(path("clip.mp4"), "12345");
  auto s = stampOf(path("clip.mp4"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->size, 5u);
  suitetest::writeFile(path("clip.mp4"), "1234567");
  EXPECT_NE(stampOf(path("clip.mp4")), s);
  EXPECT_FALSE(stampOf(path("missing.mp4")));
  EXPECT_FALSE(stampOf(files::fromPath(dir_.path())));
}

}  // namespace
