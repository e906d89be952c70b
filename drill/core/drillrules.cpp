#include "drillrules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace keyloft {

std::string scoreLine(int right, int wrong) {
  ScoreLineBuffer line;
  return std::string(line.data(), writeScoreLine(right, wrong, line));
}

std::size_t writeScoreLine(int right, int wrong, ScoreLineBuffer& out) {
  int percent = 0;
  const int judged = right + wrong;
  if (judged > 0) {
    // Sum first, then divide, then scale: 23 of 40 must give 57, not 58.
    const double p = static_cast<double>(right) / static_cast<double>(judged) * 100.0;
    // Half to even, independent of the floating-point rounding mode.
    const double below = std::floor(p);
    const double rest = p - below;
    double rounded = rest > 0.5 ? below + 1 : below;
    if (rest == 0.5 && std::fmod(below, 2.0) != 0.0) rounded = below + 1;
    percent = static_cast<std::int16_t>(rounded);
  }
  char* at = out.data();
  char* const end = out.data() + out.size();
  const auto text = [&](std::string_view s) { at = std::copy(s.begin(), s.end(), at); };
  // Each number has room: the buffer holds the texts and three of INT_MIN.
  const auto number = [&](int n) { at = std::to_chars(at, end, n).ptr; };
  text("Your Score: ");
  number(percent);
  text("% correct  (");
  number(right);
  text(" Right / ");
  number(wrong);
  text(" Wrong)");
  return static_cast<std::size_t>(at - out.data());
}

std::string stopwatchCaption(int hours, int minutes, int seconds) {
  return std::to_string(hours) + " : " + std::to_string(minutes) + " : " + std::to_string(seconds);
}

bool isFilteredKey(int keyCode, int shift) {
  switch (keyCode) {
    case 32:  // Shift+Space only
      return shift == 1;
    case 82:  // Ctrl+Alt+R only
      return shift == 6;
    case 37:
    case 38:
    case 39:
    case 40:   // arrows
    case 27:   // Esc
    case 17:   // Ctrl
    case 112:  // F1
    case 20:   // Caps Lock
      return true;
    default:
      return false;
  }
}

}  // namespace keyloft
