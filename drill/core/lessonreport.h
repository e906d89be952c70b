#pragma once
// The lesson report: what the drill has counted so far, as one text for a
// message box. The form keeps a MissTally beside its right and wrong counts;
// lessonReport() only reads figures, so showing it changes nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace keyloft {

// A typed character that the code page cannot hold, as the key path codes it.
inline constexpr int typedOutsideCodePage = -1;

// For each wrong key: the expected code-page byte and what came instead (a
// byte, or typedOutsideCodePage). At most one entry per pair, so a lesson's
// wrong keys cost a few entries, not one each.
class MissTally {
 public:
  struct Miss {
    unsigned char expected;
    int typed;
    int count;
  };

  void add(unsigned char expected, int typed);
  // Sorted by expected byte, then typed code.
  const std::vector<Miss>& misses() const { return misses_; }

 private:
  std::vector<Miss> misses_;
};

struct LessonFigures {
  int right = 0, wrong = 0;
  int hours = 0, minutes = 0, seconds = 0;  // the stopwatch as shown
  const MissTally* misses = nullptr;
};

// Speeds over the stopwatch time, rounded half up: judged keys per minute,
// and words (five keys) per minute in tenths. The seconds must be above 0.
std::int64_t charactersPerMinute(std::int64_t judged, std::int64_t seconds);
std::int64_t wordsPerMinuteTenths(std::int64_t judged, std::int64_t seconds);

// UTF-8, one figure a line joined by "\n". Speeds count every judged key over
// the stopwatch time. The three characters missed most follow, each with its
// most frequent substitute; ties go to the lower code-page byte, and a
// character outside the code page ranks after every byte.
std::string lessonReport(const LessonFigures& figures);

// How a character reads in the report: invisible and control characters by
// name ("space", "tab", "Ctrl+R", "U+001B"), the rest as themselves in UTF-8.
std::string reportCharacterName(int code);

}  // namespace keyloft
