#pragma once
// What a student's watching leaves behind: where each item was left, which
// items were seen through, and the player's own toggles.
//
// It is kept as a log, one text line per event, appended and never edited
// in place (watchjournal.h does the file work). The history is what the log
// adds up to: the last event about an item wins. An item is known by the
// content folder, its path inside it, and its size and modification time,
// so a file replaced under the same name starts afresh rather than resuming
// somewhere in a different clip.
//
// Reading is tolerant: a line that is not exactly one of ours (damaged,
// cut short, from another program or a later version) is passed over, and
// the rest still counts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace chapterview {

// A position is worth resuming from only past the opening seconds and before
// the closing credits; an item is watched once most of it has played.
inline constexpr std::int64_t minResumeMs = 10'000;
inline constexpr double resumeEndShare = 0.95;
inline constexpr double watchedShare = 0.90;

// durationMs <= 0 is a duration not known yet: nothing can be near its end.
bool keepsResume(std::int64_t positionMs, std::int64_t durationMs);
bool countsAsWatched(std::int64_t positionMs, std::int64_t durationMs);

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The file's stamp, or nothing when it is not a plain file that is there.
std::optional<FileStamp> stampOf(const std::string& path);

struct WatchEvent {
  // Forget drops a remembered place; Unwatched a watched mark, as the
  // student asked.
  enum class Kind { Resume, Forget, Watched, Unwatched, Option };
  Kind kind = Kind::Resume;
  std::string folder;  // the content folder, native bytes
  std::string item;    // chapter + "/" + file name, native bytes
  FileStamp stamp;
  std::int64_t positionMs = 0;  // Resume
  std::string option;           // Option: its name
  bool on = false;              // Option: its value
};

// The event as one line of the log, '\n' included. Names keep their bytes:
// tabs, line ends, '%' and bytes that are not UTF-8 are written as %XX, so
// every line is UTF-8 text with exactly its fields.
std::string logLine(const WatchEvent& e);
// A line without its '\n'; nothing when it is not one of ours.
std::optional<WatchEvent> parseLogLine(std::string_view line);

class WatchHistory {
 public:
  void apply(const WatchEvent& e);
  // Applies every complete line of a log; a last line without its '\n' may
  // have been cut short while written and counts as damaged. Returns how
  // many complete lines were not ours.
  std::size_t applyLog(std::string_view log);

  // True when the history holds anything at all about the item, whatever
  // its stamp: only then need the caller look at the file.
  bool knows(const std::string& folder, const std::string& item) const;
  // True when it holds anything about an item whose path starts with prefix.
  bool knowsUnder(const std::string& folder, const std::string& prefix) const;
  std::optional<std::int64_t> resumeAt(const std::string& folder, const std::string& item,
                                       const FileStamp& stamp) const;
  bool isWatched(const std::string& folder, const std::string& item, const FileStamp& stamp) const;
  std::optional<bool> option(const std::string& name) const;

  // Lines that add up to this same history, one per fact.
  std::string compacted() const;
  std::size_t facts() const;

 private:
  struct Record {
    FileStamp stamp;
    std::optional<std::int64_t> resumeMs;
    bool watched = false;
  };
  const Record* find(const std::string& folder, const std::string& item, const FileStamp& stamp) const;
  std::map<std::pair<std::string, std::string>, Record> items_;
  std::map<std::string, bool> options_;
};

}  // namespace chapterview
