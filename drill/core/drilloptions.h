#pragma once
// What the student chose to see beside the drill (the keyboard window),
// kept across runs: one appended line per choice in
// $XDG_STATE_HOME/keyloft/options.log, "option", a name and 0 or 1 separated
// by tabs; the last line of a name wins, lines it cannot read are passed
// over, and deleting the file starts afresh.
#include <filesystem>
#include <optional>
#include <string_view>

namespace keyloft {

// $XDG_STATE_HOME/keyloft/options.log, or ~/.local/state/keyloft/options.log
// when XDG_STATE_HOME is unset or not absolute; empty without a home either.
std::filesystem::path optionsPath(const char* xdgStateHome, const char* home);

// The last choice written for `name`; nothing when none is (or the file cannot be read).
std::optional<bool> readOption(const std::filesystem::path& file, std::string_view name);
// Appends the choice; false when it could not be kept.
bool writeOption(const std::filesystem::path& file, std::string_view name, bool on);

}  // namespace keyloft
