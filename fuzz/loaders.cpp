// The five lesson-folder loaders on any file content. Each result is checked
// against the lines of the file as split here, apart from the loader: CR LF,
// CR and LF end a line, and a line end at the very end opens no further line.
#include <string>
#include <vector>

#include "clslessoncoach.h"
#include "lessonfiles.h"
#include "support.h"

namespace {

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The refusal the lesson deserves: the first line that is too long or empty,
// in file order, then the line count.
[[maybe_unused]] std::optional<keyloft::Refusal> lessonVerdict(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    if (line.size() > keyloft::maxLessonLineLength) return keyloft::refusals::lineTooLong;
    if (line.empty()) return keyloft::refusals::emptyLine;
  }
  if (lines.size() > static_cast<std::size_t>(keyloft::maxLessonLines))
    return keyloft::refusals::tooManyLines;
  if (lines.empty()) return keyloft::refusals::noLines;
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratchFolder() / "input.txt";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::writeFile(file, bytes);
  const auto lines = splitLines(bytes);

  keyloft::LessonTables tables;
  keyloft::clsLessonCoach coach(tables);
#if defined(LOAD_TITLE)
  std::string title = "unset";
  FUZZ_CHECK(!coach.GetTitle(file, title));
  FUZZ_CHECK(title == (lines.empty() ? std::string() : lines.back()));
#elif defined(LOAD_GUIDE)
  FUZZ_CHECK(!coach.getGuideX(file));
  for (std::size_t k = 0; k < tables.guideTexts.size(); ++k)
    FUZZ_CHECK(tables.guideTexts[k] == (k < lines.size() ? lines[k] : std::string()));
#elif defined(LOAD_LESSON)
  const auto refused = coach.getNewLesson(file);
  const auto verdict = lessonVerdict(lines);
  FUZZ_CHECK(refused == verdict);
  if (!verdict) {
    FUZZ_CHECK(coach.TotalLine == static_cast<std::int16_t>(lines.size()));
    FUZZ_CHECK(coach.rowCountForActiveLesson == coach.TotalLine);
    for (std::size_t r = 0; r < tables.lessonRows.size(); ++r) {
      const auto& row = tables.lessonRows[r];
      if (r >= lines.size()) {
        FUZZ_CHECK(row.empty());
        continue;
      }
      FUZZ_CHECK(row.size() == lines[r].size());
      for (std::size_t i = 0; i < row.size(); ++i) FUZZ_CHECK(row[i] == std::string(1, lines[r][i]));
    }
  }
#elif defined(LOAD_FLASH) || defined(LOAD_ENDING_FLASH)
#if defined(LOAD_FLASH)
  FUZZ_CHECK(!keyloft::loadFlashLines(tables, file));
  FUZZ_CHECK(tables.flashLines == lines);
#else
  FUZZ_CHECK(!keyloft::loadEndingFlashLines(tables, file));
  FUZZ_CHECK(tables.endingFlashLines == lines);
#endif
#else
#error "name the loader: LOAD_TITLE, LOAD_GUIDE, LOAD_LESSON, LOAD_FLASH or LOAD_ENDING_FLASH"
#endif
  return 0;
}
