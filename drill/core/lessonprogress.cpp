#include "lessonprogress.h"

#include <algorithm>

namespace keyloft {

std::optional<double> LessonProgress::Run::charactersPerMinute() const {
  if (seconds <= 0) return std::nullopt;
  return (static_cast<double>(right) + wrong) * 60.0 / seconds;
}

std::optional<double> LessonProgress::Run::accuracy() const {
  if (right + wrong <= 0) return std::nullopt;
  return static_cast<double>(right) * 100.0 / (static_cast<double>(right) + wrong);
}

void LessonProgress::add(const RunRecord& r) {
  runs.push_back({r.time, r.utcOffsetMinutes, r.complete, r.seconds, r.right, r.wrong});
  title = r.title;
  for (const auto& m : r.misses) {
    int& c = counts_[m.expected][m.typed == typedOutsideCodePage ? 256 : static_cast<std::size_t>(m.typed)];
    // A hand-made line may hold any count: the sum stops short of overflowing.
    c = m.count > INT32_MAX - c ? INT32_MAX : c + m.count;
  }
}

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

LessonProgress readLessonProgress(const std::filesystem::path& file, std::string_view folder) {
  LessonProgress p;
  p.scan = scanHistoryFile(file, [&](RunRecord&& r) {
    if (r.folder == folder) p.add(r);
  });
  return p;
}

}  // namespace keyloft
