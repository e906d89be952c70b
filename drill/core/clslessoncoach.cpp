#include "clslessoncoach.h"

namespace keyloft {

const LessonTables::Row* clsLessonCoach::currentRow() const {
  if (activeRow < 0 || static_cast<std::size_t>(activeRow) >= tables_.lessonRows.size()) return nullptr;
  const auto& row = tables_.lessonRows[static_cast<std::size_t>(activeRow)];
  return row.empty() ? nullptr : &row;
}

void clsLessonCoach::SetState() {
  const auto* row = currentRow();
  // Past the last row there is nothing to advance; the lesson stays finished.
  if (!row) return;
  const auto u = static_cast<std::int16_t>(row->size() - 1);
  if (x < u) {
    stateX = 0;
    ++x;
    return;
  }
  stateX = 1;
  ++activeRow;
  x = 0;
  if (activeRow > rowCountForActiveLesson - 1) {
    stateX = 2;
    KB_ActiveFlag = false;
  }
}

LessonTables::Row clsLessonCoach::splitToChars(std::string_view line) {
  LessonTables::Row row;
  row.reserve(line.size());
  for (char c : line) row.emplace_back(1, c);
  return row;
}

std::optional<Refusal> clsLessonCoach::getNewLesson(const std::string& pathName) {
  // Counted in a full int: a file of more lines than 16 bits hold must still
  // be refused, not wrap round to an accepted count.
  int r = 0;
  std::optional<Refusal> refused;
  auto failed = readLines(
      pathName,
      [&](std::string_view line, bool tooLong) {
        if (tooLong) {
          refused = refusals::lineTooLong;
          return false;
        }
        if (line.empty()) {
          refused = refusals::emptyLine;
          return false;
        }
        if (static_cast<std::size_t>(r) < tables_.lessonRows.size())
          tables_.lessonRows[static_cast<std::size_t>(r)] = splitToChars(line);
        ++r;
        return true;
      },
      maxLessonLineLength);
  if (failed) return fileRefusal("lesson", pathName, *failed);
  if (refused) return refused;
  if (r > maxLessonLines) return refusals::tooManyLines;
  // Nothing could be shown or judged without a first row.
  if (r == 0) return refusals::noLines;
  TotalLine = static_cast<std::int16_t>(r);
  rowCountForActiveLesson = static_cast<std::int16_t>(r);
  return std::nullopt;
}

std::optional<Refusal> clsLessonCoach::getGuideX(const std::string& pathName) {
  std::size_t k = 0;
  auto failed = readLines(
      pathName,
      [&](std::string_view line, bool) {
        tables_.guideTexts[k++] = std::string(line);
        // Lines past the last code the table serves have no place: stop reading.
        return k < tables_.guideTexts.size();
      },
      messageBoardCells, LongLines::Cut);
  if (failed) return fileRefusal("guide", pathName, *failed);
  return std::nullopt;
}

std::optional<Refusal> clsLessonCoach::GetTitle(const std::string& pathName, std::string& title) {
  std::string last;
  // A title bar shows no more, and the window system refuses a caption of
  // megabytes outright.
  auto failed = readLines(
      pathName,
      [&](std::string_view line, bool) {
        last.assign(line);
        return true;
      },
      maxTitleLength, LongLines::Cut);
  if (failed) return fileRefusal("title", pathName, *failed);
  title = std::move(last);
  return std::nullopt;
}

}  // namespace keyloft
