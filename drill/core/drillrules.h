#pragma once
// Small rules of the drill that are pure functions of their inputs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace keyloft {

// "Your Score: P% correct  (R Right / W Wrong)", P rounded half to even. With
// no judged key yet the percentage is 0, never a conversion of NaN.
std::string scoreLine(int right, int wrong);

// Room for the score line with any two int counts.
using ScoreLineBuffer = std::array<char, 96>;
// The same line written into `out`, its length returned: the key path draws
// it at every key, so it builds no string.
std::size_t writeScoreLine(int right, int wrong, ScoreLineBuffer& out);

// "h : m : s" without leading zeros.
std::string stopwatchCaption(int hours, int minutes, int seconds);

// Whether a key-down with this modifier mask is one the key press must not judge.
bool isFilteredKey(int keyCode, int shift);

}  // namespace keyloft
