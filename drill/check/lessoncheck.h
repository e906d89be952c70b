#pragma once
// keyloft-check's work: every fault of a lesson folder at once, where Keyloft
// itself stops at the first. The verdict on each file comes from the drill's
// own loaders, so the tool refuses exactly what the program refuses; a walk
// over the same lines (same line ends, same limits) then says where.
#include <filesystem>
#include <vector>

#include "findings.h"

namespace keyloft {

// The findings for the five files of the lesson folder `tt`, in the order the
// drill reads them and, within a file, in line order.
// tt: UTF-8 (native bytes on Linux).
std::vector<check::Finding> checkLessonFolder(const std::string& tt);

}  // namespace keyloft
