#pragma once
// Whether the player's own media stack can open a file: the same Qt
// Multimedia backend Chapterview plays through, with no window and no sound.
#include <optional>
#include <string>

namespace chapterview {

// Why the file at `path` (native bytes) cannot be played, or nothing when it
// loads with a picture or a sound. Needs a QCoreApplication; waits at most
// `timeoutMs` for the backend's answer.
std::optional<std::string> probeMedia(const std::string& path, int timeoutMs = 30000);

}  // namespace chapterview
