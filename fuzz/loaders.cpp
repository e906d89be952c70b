// The five lesson-folder loaders on any file content. Each result is checked
// against the lines of the file as decoded and split here, apart from the
// loader: the file is UTF-8 when it starts with a byte-order mark, or is
// valid UTF-8 with a multi-byte character and nothing the code page lacks;
// CR LF, CR and LF end a line, and a line end at the very end opens no
// further line; title, guide and message lines keep what their bar or board
// shows.
#include <string>
#include <vector>

#include "clslessoncoach.h"
#include "codepage.h"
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

char32_t codePointAt(std::string_view s, std::size_t i, std::size_t len) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (len == 1) return b(0);
  if (len == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (len == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The file's characters as code-page bytes. False when it is marked as UTF-8
// but broken after the mark: how a broken sequence shows is left unchecked.
bool decoded(std::string_view bytes, std::string& out) {
  const bool marked = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  std::string_view text = marked ? bytes.substr(3) : bytes;
  bool valid = true, multiByte = false, allInPage = true;
  std::string asUtf8;
  for (std::size_t i = 0, len; i < text.size(); i += len) {
    len = codepage::utf8SequenceAt(text, i);
    if (len == 0) {
      valid = false;
      break;
    }
    const int b = codepage::fromUnicode(codePointAt(text, i, len));
    multiByte = multiByte || len > 1;
    allInPage = allInPage && b >= 0;
    asUtf8 += b >= 0 ? static_cast<char>(b) : '?';
  }
  if (marked && !valid) return false;
  out = marked || (valid && multiByte && allInPage) ? asUtf8 : std::string(bytes);
  return true;
}

[[maybe_unused]] std::vector<std::string> cutTo(std::vector<std::string> lines, std::size_t n) {
  for (auto& l : lines)
    if (l.size() > n) l.resize(n);
  return lines;
}

// The first `n` lines: what a cycle shows.
[[maybe_unused]] std::vector<std::string> firstOf(std::vector<std::string> lines, std::size_t n) {
  if (lines.size() > n) lines.resize(n);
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
  std::string text;
  const bool checked = decoded(bytes, text);
  const auto lines = splitLines(text);

  keyloft::LessonTables tables;
  keyloft::clsLessonCoach coach(tables);
#if defined(LOAD_TITLE)
  std::string title = "unset";
  FUZZ_CHECK(!coach.GetTitle(file, title));
  FUZZ_CHECK(!checked ||
             title == (lines.empty() ? std::string() : cutTo({lines.back()}, keyloft::maxTitleLength)[0]));
#elif defined(LOAD_GUIDE)
  FUZZ_CHECK(!coach.getGuideX(file));
  const auto guide = cutTo(lines, keyloft::messageBoardCells);
  for (std::size_t k = 0; checked && k < tables.guideTexts.size(); ++k)
    FUZZ_CHECK(tables.guideTexts[k] == (k < guide.size() ? guide[k] : std::string()));
#elif defined(LOAD_LESSON)
  const auto refused = coach.getNewLesson(file);
  const auto verdict = lessonVerdict(lines);
  FUZZ_CHECK(!checked || refused == verdict);
  if (checked && !verdict) {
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
  FUZZ_CHECK(!checked || tables.flashLines ==
                             firstOf(cutTo(lines, keyloft::messageBoardCells), keyloft::flashCycleLines));
#else
  FUZZ_CHECK(!keyloft::loadEndingFlashLines(tables, file));
  FUZZ_CHECK(!checked || tables.endingFlashLines == firstOf(cutTo(lines, keyloft::messageBoardCells),
                                                            keyloft::endingFlashCycleLines));
#endif
#else
#error "name the loader: LOAD_TITLE, LOAD_GUIDE, LOAD_LESSON, LOAD_FLASH or LOAD_ENDING_FLASH"
#endif
  return 0;
}
