#pragma once
// The five text files of the lesson folder and the tables they fill. A file
// is read as lines of code-page characters; CR LF, CR and LF each end a line,
// and a line end at the very end of the file opens no further line.
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drillplatform.h"
#include "textform.h"

namespace keyloft {

// Why the drill cannot start: shown in a box, then the program ends.
struct Refusal {
  std::string text;  // UTF-8
  MessageIcon icon = MessageIcon::Stop;
  bool operator==(const Refusal&) const = default;
};

// The refusals of a lesson that breaks a limit. The first two hold a lone
// carriage return, which the message box shows as a line break.
namespace refusals {
inline const Refusal lineTooLong{
    "KL does not allow more than 39 charecters in a line.\r Correct it than start. ", MessageIcon::Stop};
inline const Refusal tooManyLines{
    "KL does not allow more than 101 line in a lesson.\r Correct it than start. ", MessageIcon::Stop};
inline const Refusal emptyLine{"KL Does Not Allow Empty Line", MessageIcon::None};
inline const Refusal noLines{
    "KL does not allow a lesson without lines.\r Write at least one row, then start. ", MessageIcon::Stop};
}  // namespace refusals

inline constexpr int maxLessonLines = 101;
inline constexpr std::size_t maxLessonLineLength = 39;

// The program-wide tables, one object for the life of the program so each
// test starts from fresh ones. A row is a list of one-character texts; an
// empty list is an entry that holds no row.
struct LessonTables {
  using Row = std::vector<std::string>;
  std::array<Row, 102>
      lessonRows;  // one more than a lesson may have: the 102nd is stored before the count test
  std::array<std::string, 321> guideTexts;
  std::array<std::string, 42> typedChars;
  std::vector<std::string> flashLines;        // the lines the start-up cycle shows
  std::vector<std::string> endingFlashLines;  // the lines the ending cycle shows
};

// How many lines of each flash file the cycles show: the first five of the
// start-up file, the first two of the ending file.
inline constexpr std::size_t flashCycleLines = 5;
inline constexpr std::size_t endingFlashCycleLines = 2;

// How a line longer than the limit is handed over: cut at lineLimit + 1
// characters with reading stopped there (a lesson row, refused at once), or
// cut at lineLimit characters with the rest of it skipped unstored and
// reading going on (a text no board shows further).
enum class LongLines { Stop, Cut };

// Calls onLine for each line in file order until it returns false; tooLong
// says the line was longer than lineLimit characters. The file is read as
// code-page bytes or as UTF-8 (see textform.h), and lines come as code-page
// bytes either way, so limits count characters; a byte-order mark is not
// part of the first line. Time is linear in the file and memory bounded by
// the limit. `form`, when given, receives the way the file was read.
// Returns the reason when the file cannot be read.
using LineSink = std::function<bool(std::string_view line, bool tooLong)>;
std::optional<std::string> readLines(const std::string& file, const LineSink& onLine,
                                     std::size_t lineLimit = static_cast<std::size_t>(-1),
                                     LongLines longLines = LongLines::Stop,
                                     codepage::TextForm* form = nullptr);

// The most characters a line of the title, guide and flash files keeps: the
// title bar's share, and the 70 cells of the message board.
inline constexpr std::size_t maxTitleLength = 255;
inline constexpr std::size_t messageBoardCells = 70;

// "Cannot open the lesson file /x/tt/ex.txt: it does not exist." The path is
// shown as UTF-8; bytes that are not UTF-8 show as U+FFFD.
Refusal fileRefusal(std::string_view whatFile, const std::string& file, std::string_view reason);

// The lesson folder a folder named by an author stands for: a Keyloft
// folder, one that holds the program or a tt folder (and no lesson of its
// own), stands for its tt, where Keyloft reads its lesson. Whatever is there
// by the name tt counts, a link loop included, so that a report names the
// files Keyloft would fail on. Any other folder stands for itself.
std::string lessonFolderNamed(const std::string& named);

// The two flash loaders: the lines their cycle shows, in file order, nothing
// tested. Reading stops there, so a file of any length costs what is shown.
std::optional<Refusal> loadFlashLines(LessonTables& tables, const std::string& file);
std::optional<Refusal> loadEndingFlashLines(LessonTables& tables, const std::string& file);

}  // namespace keyloft
