#pragma once
// The history file on disk. Every run is one write of one whole line to a
// file opened for appending, under an exclusive lock, so two copies of the
// program (two students on one account, a second session) never tear each
// other's lines. A line left unfinished by a crash or a full disc is closed
// before the next one, so it costs that one line and no more. Forgetting a
// lesson writes a new file beside the old one and renames it over, keeping
// every line that is not one of that lesson's records byte for byte.
//
// These calls may wait on the disc or on another copy's lock: the drill makes
// them through HistoryService, never on its own thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runhistory.h"

namespace keyloft {

// $XDG_DATA_HOME/keyloft/history.jsonl, or ~/.local/share/keyloft/history.jsonl
// when XDG_DATA_HOME is unset or not absolute; empty when there is no home
// either, and then nothing is kept.
std::filesystem::path historyPath(const char* xdgDataHome, const char* home);

// Appends one line (its "\n" included); the reason when it could not, in a
// sentence for the student.
std::optional<std::string> appendHistoryLine(const std::filesystem::path& file, std::string_view line);

struct HistoryScan {
  HistoryCounts counts;
  bool missing = false;                // no history yet: not a problem
  std::optional<std::string> problem;  // the file could not be read (to its end)
};

// Hands each record of the file to onRecord, in file order.
HistoryScan scanHistoryFile(const std::filesystem::path& file,
                            const std::function<void(const RunRecord&)>& onRecord);

struct ForgetOutcome {
  std::size_t removed = 0;
  std::optional<std::string> problem;  // nothing was changed
};

// Removes the records of one lesson folder (native bytes).
ForgetOutcome forgetLessonRecords(const std::filesystem::path& file, std::string_view folder);

}  // namespace keyloft
