#pragma once
// A typical record for the history tests, and failures that show it as its line.
#include <ostream>
#include <string>

#include "runhistory.h"

namespace keyloft {

inline void PrintTo(const RunRecord& r, std::ostream* os) {
  *os << formatRecord(r);
}

inline RunRecord sample(const std::string& folder = "/home/ann/Keyloft/tt", int right = 40, int wrong = 3) {
  RunRecord r;
  r.time = 1797580800;  // 2026-12-18T08:00:00Z
  r.utcOffsetMinutes = 60;
  r.folder = folder;
  r.title = "Home Row";
  r.complete = true;
  r.seconds = 30;
  r.right = right;
  r.wrong = wrong;
  r.misses = {{'a', 's', 2}, {'a', typedOutsideCodePage, 1}};
  return r;
}

}  // namespace keyloft
