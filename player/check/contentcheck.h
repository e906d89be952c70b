#pragma once
// chapterview-check's work: what a student would miss or trip over in a
// Chapterview folder, all at once. Chapters, media and descriptions are found
// by the player's own catalogue, so the tool lists what the player lists.
// Decoding the media needs the media framework, so it comes in as a probe
// the caller supplies; without one the files are only opened.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "findings.h"

namespace chapterview {

// Why the player cannot play the file at this path, or nothing when it can.
using MediaProbe = std::function<std::optional<std::string>(const std::string& path)>;

// Extensions of files that players commonly take but the catalogue does not
// list (so they never show), lower case with the dot.
bool looksLikeUnlistedMedia(std::string_view fileName);

// The findings for the program folder `folder` (native bytes): read-me and
// documents first, then each chapter in name order, its files in name order.
std::vector<check::Finding> checkContentFolder(const std::string& folder, const MediaProbe& probe = nullptr);

}  // namespace chapterview
