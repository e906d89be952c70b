#pragma once
// One lesson's progress as the progress window shows it: a point per run for
// the chart and, per expected character, how often it was missed and with
// what. Built in one pass over the history, in memory that does not grow
// with the misses of each run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "historyfile.h"
#include "runhistory.h"

namespace keyloft {

struct LessonProgress {
  struct Run {
    std::int64_t time = 0;
    int utcOffsetMinutes = 0;
    bool complete = false;
    int seconds = 0, right = 0, wrong = 0;
    // Judged keys per minute of the stopwatch; nothing when no second was counted.
    std::optional<double> charactersPerMinute() const;
    // Per cent right; nothing when no key was judged.
    std::optional<double> accuracy() const;
  };
  struct Missed {
    int total = 0;
    int topTyped = 0;  // the code typed most often instead (typedOutsideCodePage possible)
    int topCount = 0;
  };

  std::string title;      // of the latest run, UTF-8
  std::vector<Run> runs;  // in file order, which is the order they were written
  HistoryScan scan;

  void add(const RunRecord& r);
  // How often the character with this code-page byte was missed over all runs.
  Missed missed(unsigned char expected) const;
  int mostMissedTotal() const;

 private:
  // typed codes 0-255, then the one outside the code page
  std::vector<std::array<int, 257>> counts_ = std::vector<std::array<int, 257>>(256);
};

// What the chart plots: the runs in time order, and past maxPoints runs the
// means of equal groups of consecutive runs, so a long history stays a
// readable line and a cheap one to draw.
struct ChartPoint {
  std::int64_t time = 0;  // the group's last run
  std::optional<double> charactersPerMinute, accuracy;
  int runs = 1;  // how many runs the point stands for
};
std::vector<ChartPoint> chartPoints(const std::vector<LessonProgress::Run>& runs, std::size_t maxPoints);

// What the progress window says below the picture, a sentence a line: why
// the last run was not saved, why the history could not be read, what lines
// were skipped, and the missed characters no key of the picture types.
std::vector<std::string> progressNotes(const LessonProgress& progress, const std::string& writeProblem);

// The runs of the lesson in `folder` (native bytes) from the history file.
LessonProgress readLessonProgress(const std::string& file, std::string_view folder);

}  // namespace keyloft
