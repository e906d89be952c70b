// The record's comparison, and the scanner that cuts a history into lines.
#include "runhistory.h"

#include <algorithm>

namespace keyloft {

bool RunRecord::operator==(const RunRecord& o) const {
  auto same = [](const MissTally::Miss& a, const MissTally::Miss& b) {
    return a.expected == b.expected && a.typed == b.typed && a.count == b.count;
  };
  return time == o.time && utcOffsetMinutes == o.utcOffsetMinutes && folder == o.folder && title == o.title &&
         complete == o.complete && seconds == o.seconds && right == o.right && wrong == o.wrong &&
         std::equal(misses.begin(), misses.end(), o.misses.begin(), o.misses.end(), same);
}

void HistoryScanner::line(std::string_view text, bool ended) {
  const LineKind kind = parseRecordLine(text, scratch_);
  if (kind == LineKind::Blank) return;
  if (kind == LineKind::Record) {
    ++counts_.records;
    onRecord_(scratch_);
    return;
  }
  // A line cut off by a crash or a full disc, last in the file.
  if (!ended) {
    counts_.unfinishedLastLine = true;
    return;
  }
  if (kind == LineKind::Foreign)
    ++counts_.foreign;
  else if (kind == LineKind::Newer)
    ++counts_.newer;
  else
    ++counts_.damaged;
}

void HistoryScanner::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, nl);
    if (overlong_) {
      // Past the limit: drop the rest of this line.
    } else if (pending_.size() + piece.size() > maxHistoryLine) {
      overlong_ = true;
      pending_.clear();
      pending_.shrink_to_fit();
      ++counts_.damaged;
    } else if (nl != std::string_view::npos && pending_.empty()) {
      line(piece, true);  // the common case: a whole line inside the chunk, no copy
    } else {
      pending_.append(piece);
      if (nl != std::string_view::npos) {
        line(pending_, true);
        pending_.clear();
      }
    }
    if (nl == std::string_view::npos) return;
    overlong_ = false;
    bytes.remove_prefix(nl + 1);
  }
}

void HistoryScanner::finish() {
  if (!pending_.empty()) line(pending_, false);
  pending_.clear();
  overlong_ = false;
}

}  // namespace keyloft
