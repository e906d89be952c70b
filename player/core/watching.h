#pragma once
// The player's side of the watch history: fed with what the player does
// (an item begins, plays on, pauses, ends), it decides what is worth keeping
// and hands each event to a sink, the journal in the program. It also
// answers what the window shows from it: the place to offer on a pick, the
// watched marks, the remembered toggles.
//
// The history arrives from the disk some time after start-up; until then
// the player works as if nothing were kept, and what happens meanwhile
// still counts once it arrives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "watchhistory.h"

namespace chapterview {

class Watching {
 public:
  using Sink = std::function<void(const WatchEvent&)>;
  using StampOf = std::function<std::optional<FileStamp>(const std::string& item)>;

  // folder: the content folder, as it keys the history.
  Watching(std::string folder, Sink sink);

  void loaded(WatchHistory history);
  bool isLoaded() const { return loaded_; }

  // Where an item is known: chapter + "/" + file name.
  static std::string itemOf(const std::string& chapter, const std::string& fileName);

  // A new item begins: the place of the one before is kept first. Returns
  // the remembered place to offer, if any. stamp: the file's, or nothing
  // when it cannot be told (then nothing is kept for the item).
  std::optional<std::int64_t> begin(const std::string& item, std::optional<FileStamp> stamp);
  // The current item's remembered place, as begin found it or as the late
  // history tells.
  std::optional<std::int64_t> offerForCurrent() const;
  // The current item is at positionMs of durationMs (0 while unknown),
  // playing or paused. Now and then the place is kept on the way, so that
  // a crash loses little.
  void progress(std::int64_t positionMs, std::int64_t durationMs);
  // Keeps the current place now (a pause, closing the window).
  void keepPlace();
  // The current item played to its end.
  void ended();

  bool isWatched(const std::string& item, const StampOf& stamp) const;
  // The student takes the item's watched mark away; it comes back once the
  // item is seen through again. False when it had none.
  bool unmark(const std::string& item, const StampOf& stamp);
  // False when no item of the chapter can be watched: then its folder need
  // not be listed to tell.
  bool mayHaveWatched(const std::string& chapter) const;
  // True when the chapter has items and every one is watched.
  bool allWatched(const std::vector<std::string>& items, const StampOf& stamp) const;
  // The chapter box's marks: each chapter seen through, every file listItems
  // gives for it watched. A chapter nothing can be watched in is not listed.
  using ListItems = std::function<std::vector<std::string>(const std::string& chapter)>;
  std::vector<bool> chaptersSeen(const std::vector<std::string>& chapters, const ListItems& listItems,
                                 const StampOf& stamp) const;

  bool option(const std::string& name, bool otherwise) const;
  void setOption(const std::string& name, bool on);

  // How far apart places are kept while an item plays on.
  static constexpr std::int64_t keepEveryMs = 15'000;

 private:
  void emitEvent(WatchEvent e);
  WatchEvent eventFor(WatchEvent::Kind kind) const;

  std::string folder_;
  Sink sink_;
  WatchHistory history_;
  bool loaded_ = false;
  std::vector<WatchEvent> sinceStart_;  // made before the history arrived

  struct Current {
    std::string item;
    FileStamp stamp;
    std::int64_t positionMs = 0, durationMs = 0;
    bool moved = false;                  // progress seen since begin
    std::optional<std::int64_t> keptMs;  // the place the history holds
    bool watched = false;
  };
  std::optional<Current> current_;
};

}  // namespace chapterview
