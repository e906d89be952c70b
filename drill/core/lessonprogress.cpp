/*
 * Gathers one lesson's runs from the history and turns them into what a chart and a list of notes
 * need. Reading passes each matching record to add(), which keeps the run's figures and sums its
 * misses into a table of expected against typed characters. The totals are worked out from that
 * table on each call, so they follow later additions. Chart points and notes are built from the
 * gathered data without changing it.
 */
#include "lessonprogress.h"

#include <algorithm>

#include "keyboardlayout.h"
#include "lessonreport.h"

namespace keyloft {

// Right is widened to 64 bits before wrong is added, so two large counts from the file cannot
// overflow an int. With 200 right and 10 wrong in 60 seconds the result is 210.
std::optional<double> LessonProgress::Run::charactersPerMinute() const {
  if (seconds <= 0) return std::nullopt;
  // The figure the student read in the Lesson Report, rounded as it was.
  return static_cast<double>(keyloft::charactersPerMinute(std::int64_t{right} + wrong, seconds));
}

std::optional<double> LessonProgress::Run::accuracy() const {
  if (right <= 0 && wrong <= 0) return std::nullopt;
  return static_cast<double>(right) * 100.0 / (static_cast<double>(right) + wrong);
}

void LessonProgress::add(const RunRecord& r) {
  runs.push_back({r.time, r.utcOffsetMinutes, r.complete, r.seconds, r.right, r.wrong});
  title = r.title;
  for (const auto& m : r.misses) {
    // The code outside the code page is -1, which cannot index the row, so it takes slot 256 after
    // the byte values.
    int& c = counts_[m.expected][m.typed == typedOutsideCodePage ? 256 : static_cast<std::size_t>(m.typed)];
    // A hand-made line may hold any count: the sum stops short of overflowing.
    c = m.count > INT32_MAX - c ? INT32_MAX : c + m.count;
  }
}

// For a character never missed, topTyped stays 0, which is also a valid code; total or topCount
// tells the two apart.
LessonProgress::Missed LessonProgress::missed(unsigned char expected) const {
  Missed m;
  const auto& row = counts_[expected];
  for (std::size_t t = 0; t < row.size(); ++t) {
    m.total = row[t] > INT32_MAX - m.total ? INT32_MAX : m.total + row[t];
    // Ties go to the lower code, and a character outside the code page comes last.
    if (row[t] > m.topCount) {
      m.topCount = row[t];
      m.topTyped = t == 256 ? typedOutsideCodePage : static_cast<int>(t);
    }
  }
  return m;
}

int LessonProgress::mostMissedTotal() const {
  int most = 0;
  for (int b = 0; b < 256; ++b) most = std::max(most, missed(static_cast<unsigned char>(b)).total);
  return most;
}

std::vector<ChartPoint> chartPoints(const std::vector<LessonProgress::Run>& runs, std::size_t maxPoints) {
  // Pointers spare copying the runs and leave the caller's order alone; the stable sort keeps runs
  // of equal time in that order.
  std::vector<const LessonProgress::Run*> ordered;
  ordered.reserve(runs.size());
  for (const auto& r : runs) ordered.push_back(&r);
  // A clock put back or a history pieced together is not in time order.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->time < b->time; });
  // Rounded up so the points never exceed maxPoints: 250 runs with a limit of 100 make groups of
  // 3, so 84 points, the last of one run. The floor of 1 matters for an empty list, where a group
  // of 0 would be a division by zero in the reserve below.
  const std::size_t group =
      maxPoints == 0 ? 1 : std::max<std::size_t>(1, (ordered.size() + maxPoints - 1) / maxPoints);
  std::vector<ChartPoint> points;
  points.reserve(ordered.size() / group + 1);
  for (std::size_t at = 0; at < ordered.size(); at += group) {
    const std::size_t end = std::min(ordered.size(), at + group);
    double cpm = 0, acc = 0;
    int cpmRuns = 0, accRuns = 0;
    for (std::size_t i = at; i < end; ++i) {
      // A run without a figure is left out of the mean, not counted as 0: speeds of 200, none and
      // 240 average 220.
      if (const auto v = ordered[i]->charactersPerMinute()) cpm += *v, ++cpmRuns;
      if (const auto v = ordered[i]->accuracy()) acc += *v, ++accRuns;
    }
    ChartPoint p;
    p.time = ordered[end - 1]->time;
    p.runs = static_cast<int>(end - at);
    if (cpmRuns > 0) p.charactersPerMinute = cpm / cpmRuns;
    if (accRuns > 0) p.accuracy = acc / accRuns;
    points.push_back(p);
  }
  return points;
}

std::vector<std::string> progressNotes(const LessonProgress& p, const std::string& writeProblem) {
  std::vector<std::string> notes;
  auto lines = [](std::size_t n) { return n == 1 ? std::string("1 line") : std::to_string(n) + " lines"; };
  if (!writeProblem.empty()) notes.push_back("Your last run could not be saved. " + writeProblem);
  if (p.scan.problem) notes.push_back("Your progress could not be read. " + *p.scan.problem);
  const HistoryCounts& c = p.scan.counts;
  if (c.damaged > 0)
    notes.push_back(lines(c.damaged) + " of the history file " + (c.damaged == 1 ? "is" : "are") +
                    " damaged and skipped.");
  if (c.foreign > 0)
    notes.push_back(lines(c.foreign) + " of the history file " + (c.foreign == 1 ? "was" : "were") +
                    " not written by Keyloft and " + (c.foreign == 1 ? "is" : "are") + " skipped.");
  if (c.newer > 0)
    notes.push_back(lines(c.newer) + " of the history file come" + (c.newer == 1 ? "s" : "") +
                    " from a newer Keyloft and " + (c.newer == 1 ? "is" : "are") + " skipped.");
  if (c.unfinishedLastLine) notes.push_back("The last line of the history file is unfinished and skipped.");

  std::string off;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const LessonProgress::Missed m = p.missed(byte);
    if (m.total == 0 || keyFor(byte)) continue;
    if (!off.empty()) off += ", ";
    off += reportCharacterName(b) + " " + std::to_string(m.total) + (m.total == 1 ? " time" : " times");
  }
  if (!off.empty()) notes.push_back("Missed, with no key on the picture: " + off + ".");
  return notes;
}

LessonProgress readLessonProgress(const std::string& file, std::string_view folder) {
  LessonProgress p;
  // Folders are compared byte for byte, so another spelling of the same path does not match.
  p.scan = scanHistoryFile(file, [&](const RunRecord& r) {
    if (r.folder == folder) p.add(r);
  });
  return p;
}

}  // namespace keyloft
