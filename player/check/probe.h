#pragma once
// Whether the player's own media stack can open a file: the same Qt
// Multimedia backend Chapterview plays through, with no window and no sound.
#include <optional>
#include <string>
#include <vector>

#include "findings.h"

namespace chapterview {

// Why the file at `path` (native bytes) cannot be played, or nothing when it
// loads with a picture or a sound. Needs a QCoreApplication; waits at most
// `timeoutMs` for the backend's answer.
std::optional<std::string> probeMedia(const std::string& path, int timeoutMs = 30000);

// The content folder checked with every listed media file opened as above,
// the Qt application that needs made and gone within. Nothing in a build
// without the media backend (the Windows build of the tools, which has no Qt).
std::optional<std::vector<check::Finding>> checkProbingMedia(int argc, char** argv,
                                                             const std::string& folder);

}  // namespace chapterview
