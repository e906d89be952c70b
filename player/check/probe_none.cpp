// The tools' build without Qt: no media backend to probe with.
#include "probe.h"

namespace chapterview {

std::optional<std::string> probeMedia(const std::string&, int) {
  return "this build has no media backend";
}

std::optional<std::vector<check::Finding>> checkProbingMedia(int, char**, const std::string&) {
  return std::nullopt;
}

}  // namespace chapterview
