// What the player keeps as the student watches: the events it hands on for
// each course of playback, the place it offers, the marks it reports.
#include "watching.h"

#include <gtest/gtest.h>

#include <map>

using namespace chapterview;

namespace {

const FileStamp kStamp{1000, 42};

struct Recorder {
  std::vector<std::string> lines;
  Watching::Sink sink() {
    return [this](const WatchEvent& e) {
      std::string l = logLine(e);
      l.pop_back();
      // Only what tells the events apart.
      lines.push_back(
          l.substr(0, l.find('\t')) + " " + e.item +
          (e.kind == WatchEvent::Kind::Resume ? " " + std::to_string(e.positionMs) : std::string()));
    };
  }
};

WatchHistory historyWith(const std::string& item, std::int64_t ms) {
  WatchHistory h;
  WatchEvent e;
  e.folder = "/course";
  e.item = item;
  e.stamp = kStamp;
  e.positionMs = ms;
  h.apply(e);
  return h;
}

// A course of playback, step by step: which events go out.
TEST(Watching, KeepsThePlaceNowAndThenAndAtEachPause) {
  Recorder r;
  Watching w("/course", r.sink());
  w.loaded({});
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), std::nullopt);
  for (std::int64_t ms = 0; ms <= 40000; ms += 500) w.progress(ms, 600000);
  w.keepPlace();  // paused at 40 s
  w.keepPlace();  // and nothing new
  EXPECT_EQ(r.lines, (std::vector<std::string>{"resume c/a.mp4 15000", "resume c/a.mp4 30000",
                                               "resume c/a.mp4 40000"}));
  r.lines.clear();
  w.progress(550000, 600000);  // sought on, past 90 %
  w.progress(575000, 600000);  // into the closing 5 %
  w.begin("c/b.mp4", kStamp);  // another pick keeps the place of the first: none
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"watched c/a.mp4", "resume c/a.mp4 550000", "forget c/a.mp4"}));
}

// Picks that play for a moment, as stepping through the list does, leave a
// remembered place as it was; playing on from the start replaces it.
TEST(Watching, OffersThePlaceAndKeepsItThroughQuickPicks) {
  Recorder r;
  Watching w("/course", r.sink());
  w.loaded(historyWith("c/a.mp4", 192000));
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), 192000);
  EXPECT_EQ(w.begin("c/a.mp4", FileStamp{999, 42}), std::nullopt) << "a replaced file";
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), 192000);
  w.progress(0, 600000);
  w.progress(4000, 600000);
  w.begin("c/b.mp4", kStamp);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), 192000);
  w.progress(12000, 600000);
  w.keepPlace();
  EXPECT_EQ(r.lines, std::vector<std::string>{"resume c/a.mp4 12000"});
  EXPECT_EQ(w.begin("c/a.mp4", std::nullopt), std::nullopt) << "a file that cannot be told";
}

TEST(Watching, AnItemPlayedToItsEndIsWatchedAndNotResumed) {
  Recorder r;
  Watching w("/course", r.sink());
  w.loaded(historyWith("c/a.mp4", 50000));
  w.begin("c/a.mp4", kStamp);
  w.progress(52000, 0);  // before the duration is known
  w.ended();
  w.keepPlace();
  EXPECT_EQ(r.lines, (std::vector<std::string>{"watched c/a.mp4", "forget c/a.mp4"}));
  EXPECT_TRUE(w.isWatched("c/a.mp4", [](const std::string&) { return kStamp; }));
}

// The history comes from the disk late: what was kept meanwhile is newer
// and stays, and the current item gets the offer it would have had.
TEST(Watching, WhatHappensBeforeTheHistoryArrivesStillCounts) {
  Recorder r;
  Watching w("/course", r.sink());
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), std::nullopt);
  w.progress(30000, 600000);
  w.keepPlace();
  w.setOption("playNext", true);
  w.begin("c/b.mp4", kStamp);
  WatchHistory h = historyWith("c/a.mp4", 99000);
  WatchEvent b;
  b.folder = "/course";
  b.item = "c/b.mp4";
  b.stamp = kStamp;
  b.positionMs = 77000;
  h.apply(b);
  w.loaded(h);
  EXPECT_EQ(w.offerForCurrent(), 77000);
  EXPECT_EQ(w.begin("c/a.mp4", kStamp), 30000);
  EXPECT_TRUE(w.option("playNext", false));
}

// The chapter box's marks, chapter by chapter: seen through when every file
// listed is watched; a chapter the history knows nothing of is not listed.
TEST(Watching, ChaptersSeenThroughAndOnlyKnownOnesListed) {
  Recorder r;
  Watching w("/course", r.sink());
  WatchHistory h;
  for (const char* item : {"All/1.mp4", "All/2.mp4", "Half/1.mp4", "Old/1.mp4"}) {
    WatchEvent e;
    e.kind = WatchEvent::Kind::Watched;
    e.folder = "/course";
    e.item = item;
    e.stamp = kStamp;
    h.apply(e);
  }
  w.loaded(h);
  const std::map<std::string, std::vector<std::string>> folders = {{"All", {"1.mp4", "2.mp4"}},
                                                                   {"Half", {"1.mp4", "2.mp4"}},
                                                                   {"Old", {"1.mp4"}},
                                                                   {"New", {"1.mp4"}},
                                                                   {"Gone", {}}};
  std::vector<std::string> listed;
  const auto list = [&](const std::string& chapter) {
    listed.push_back(chapter);
    return folders.at(chapter);
  };
  const Watching::StampOf stamp = [](const std::string& item) -> std::optional<FileStamp> {
    if (item == "Old/1.mp4") return FileStamp{1, 1};  // replaced since it was watched
    return kStamp;
  };
  EXPECT_EQ(w.chaptersSeen({"All", "Half", "Old", "New", "Gone"}, list, stamp),
            (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(listed, (std::vector<std::string>{"All", "Half", "Old"}));
}

// Marks look at a file only when the history knows its name.
TEST(Watching, MarksLookOnlyAtFilesTheHistoryKnows) {
  Recorder r;
  Watching w("/course", r.sink());
  WatchHistory h;
  for (const char* item : {"c/a.mp4", "c/b.mp4"}) {
    WatchEvent e;
    e.kind = WatchEvent::Kind::Watched;
    e.folder = "/course";
    e.item = item;
    e.stamp = kStamp;
    h.apply(e);
  }
  w.loaded(h);
  std::map<std::string, int> looked;
  const Watching::StampOf stamp = [&](const std::string& item) -> std::optional<FileStamp> {
    ++looked[item];
    if (item == "c/b.mp4") return FileStamp{1, 1};  // replaced since
    return kStamp;
  };
  EXPECT_TRUE(w.isWatched("c/a.mp4", stamp));
  EXPECT_FALSE(w.isWatched("c/b.mp4", stamp));
  EXPECT_FALSE(w.isWatched("c/new.mp4", stamp));
  EXPECT_TRUE(w.allWatched({"c/a.mp4"}, stamp));
  EXPECT_FALSE(w.allWatched({"c/a.mp4", "c/b.mp4"}, stamp));
  EXPECT_FALSE(w.allWatched({"c/a.mp4", "c/new.mp4"}, stamp));
  EXPECT_FALSE(w.allWatched({}, stamp));
  EXPECT_EQ(looked.count("c/new.mp4"), 0u);
  EXPECT_TRUE(w.mayHaveWatched("c"));
  EXPECT_FALSE(w.mayHaveWatched("b"));
  EXPECT_FALSE(w.mayHaveWatched("c/a.mp4"));
  EXPECT_FALSE(w.mayHaveWatched("")) << "no chapter has an empty name";
}

TEST(Watching, OptionsAreRememberedAndWrittenOnlyWhenChanged) {
  Recorder r;
  Watching w("/course", r.sink());
  w.loaded({});
  EXPECT_FALSE(w.option("playNext", false));
  EXPECT_TRUE(w.option("subtitles", true));
  w.setOption("playNext", true);
  w.setOption("playNext", true);
  w.setOption("subtitles", false);
  EXPECT_TRUE(w.option("playNext", false));
  EXPECT_FALSE(w.option("subtitles", true));
  EXPECT_EQ(r.lines.size(), 2u);
}

}  // namespace
