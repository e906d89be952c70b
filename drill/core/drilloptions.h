#pragma once
// What the student chose to see beside the drill (the keyboard window),
// kept across runs: one line per choice appended to options.log in
// Keyloft's state folder ($XDG_STATE_HOME/keyloft, ~/.local/state/keyloft),
// "option", a name and 0 or 1 separated by tabs. The last line of a name
// wins, lines it cannot read are passed over, and deleting the file starts
// afresh. The file is a journal of the platform's (files/journal.h): the
// window writes and reads it on the journal's thread, never waiting on it.
#include <optional>
#include <string>
#include <string_view>

namespace keyloft {

// The options file in a state folder; empty for none.
std::string optionsFile(const std::string& stateFolder);

// The line that keeps a choice, its end included.
std::string optionLine(std::string_view name, bool on);
// The last choice of `name` in the file's text; nothing when none is.
std::optional<bool> lastOption(std::string_view text, std::string_view name);

// The same on the file itself (reading only its end, as choices are short).
std::optional<bool> readOption(const std::string& file, std::string_view name);

}  // namespace keyloft
