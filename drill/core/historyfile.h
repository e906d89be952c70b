#pragma once
// The history file on disk: one journal of the platform layer
// (platform/files/journal.h), so every run is one whole line appended under
// a lock between the copies of the program, a line left unfinished by a
// crash costs that line and no more, and a write the disc cut short is
// taken back. Forgetting a lesson writes a new file beside the old one and
// puts it in its place, keeping every line that is not one of that
// lesson's records byte for byte.
//
// Paths are UTF-8 (native bytes on Linux). These calls may wait on the disc
// or on another copy's lock: the drill makes them through HistoryService,
// never on its own thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runhistory.h"

namespace keyloft {

// $XDG_DATA_HOME/keyloft/history.jsonl, or ~/.local/share/keyloft/history.jsonl
// when XDG_DATA_HOME is unset or not absolute; empty when there is no home
// either, and then nothing is kept.
std::string historyPath(const char* xdgDataHome, const char* home);
// The history in the user's data folder as the system names it
// (%APPDATA%\keyloft on Windows); empty when there is none.
std::string historyPath();

// How sentences about the history file name it.
inline constexpr std::string_view historyFileWhat = "the history file";

// Appends one line (its "\n" included); the reason when it could not, in a
// sentence for the student.
std::optional<std::string> appendHistoryLine(const std::string& file, std::string_view line);

struct HistoryScan {
  HistoryCounts counts;
  bool missing = false;                // no history yet: not a problem
  std::optional<std::string> problem;  // the file could not be read (to its end)
};

// Hands each record of the file to onRecord, in file order.
HistoryScan scanHistoryFile(const std::string& file, const std::function<void(const RunRecord&)>& onRecord);

struct ForgetOutcome {
  std::size_t removed = 0;
  std::optional<std::string> problem;  // nothing was changed
};

// Removes the records of one lesson folder (native bytes).
ForgetOutcome forgetLessonRecords(const std::string& file, std::string_view folder);

// A journal's sentence with the file's name as the student can read it.
std::string shownProblem(std::string problem, const std::string& file);

}  // namespace keyloft
