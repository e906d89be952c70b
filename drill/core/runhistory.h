#pragma once
// The student's run history: one line of JSON per run, so a teacher can read
// it with ordinary tools (jq, a spreadsheet's import, a few lines of a
// script). Writing is one whole line per run; reading is tolerant: a line
// that is not one of our records is counted and skipped, never an error and
// never rewritten. README.md documents the fields.
//
// This file holds the record, its line form and the reading of lines;
// historyfile.h puts them on disk, historyservice.h keeps the disk off the
// drill's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lessonreport.h"

namespace keyloft {

// The version mark every record line carries ("keyloft":1). A line without
// it is foreign; one with another number comes from another Keyloft.
inline constexpr int historyFormat = 1;

// The longest line a reader takes. A real record stays far below it (a
// lesson holds at most 3,939 keys); a longer line is damaged.
inline constexpr std::size_t maxHistoryLine = std::size_t{1} << 20;

struct RunRecord {
  std::int64_t time = 0;     // seconds since 1970-01-01 UTC
  int utcOffsetMinutes = 0;  // of the student's clock then, for showing the local date
  std::string folder;        // the lesson folder, native path bytes
  std::string title;         // UTF-8
  bool complete = false;
  int seconds = 0;  // the stopwatch
  int right = 0, wrong = 0;
  // Sorted by expected byte, then typed code (typedOutsideCodePage last).
  std::vector<MissTally::Miss> misses;
  bool operator==(const RunRecord& o) const;
};

// Where the drill hands its finished runs.
class RunSink {
 public:
  virtual ~RunSink() = default;
  virtual void record(RunRecord run) = 0;
};

// One record as its line, "\n" included.
std::string formatRecord(const RunRecord& r);

enum class LineKind { Record, Blank, Foreign, Newer, Damaged };

// What one line (without its "\n") is; `out` is filled for a Record.
LineKind parseRecordLine(std::string_view line, RunRecord& out);

// "2026-12-18T09:05:00+01:00" and back; nullopt for anything else.
std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes);
std::optional<std::pair<std::int64_t, int>> parseLocalTime(std::string_view text);

// Folder paths are bytes, JSON strings are UTF-8: a byte that is not part of
// valid UTF-8, and "%" itself, is written as %XX.
std::string folderToText(std::string_view bytes);
std::string folderFromText(std::string_view text);

// What a whole file held besides its records.
struct HistoryCounts {
  std::size_t records = 0;
  std::size_t foreign = 0;  // not ours (including records of a newer Keyloft)
  std::size_t newer = 0;
  std::size_t damaged = 0;          // ours in form but broken, or no JSON at all
  bool unfinishedLastLine = false;  // cut off before its line end and not a whole record
};

// Splits a stream of bytes into lines and hands each record to onRecord.
// Feed it the file in chunks of any size, then call finish(). Memory stays
// bounded by maxHistoryLine whatever the input.
class HistoryScanner {
 public:
  explicit HistoryScanner(std::function<void(const RunRecord&)> onRecord) : onRecord_(std::move(onRecord)) {}
  void feed(std::string_view bytes);
  void finish();
  const HistoryCounts& counts() const { return counts_; }

 private:
  void line(std::string_view text, bool ended);

  std::function<void(const RunRecord&)> onRecord_;
  std::string pending_;
  bool overlong_ = false;  // dropping the rest of a line past maxHistoryLine
  HistoryCounts counts_;
  RunRecord scratch_;
};

}  // namespace keyloft
