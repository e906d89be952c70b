/*
 * Turns the drill's counts into the report text and keeps the tally of wrong keys that feeds it.
 * MissTally::add keeps its entries in order as they arrive, and missedCharacters depends on that
 * order to group them in one pass before it ranks the groups. lessonReport joins these with the
 * accuracy and speed lines, which are worked out only after a check for zero keys or zero seconds,
 * because the arithmetic divides by both.
 */
#include "lessonreport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "codepage.h"
#include "drillrules.h"

namespace keyloft {

namespace {

constexpr int wordLength = 5;
constexpr std::size_t missedShown = 3;

// A character outside the code page sorts after every byte.
int rankKey(int typed) {
  // typedOutsideCodePage is -1, so by its plain value it would sort before byte 0.
  return typed == typedOutsideCodePage ? 256 : typed;
}

std::string times(int n) {
  return std::to_string(n) + (n == 1 ? " time" : " times");
}

// The same rounding as the score line, so the two never show different figures.
int accuracyPercent(int right, int wrong) {
  // An exact half goes to the even neighbour: 1 right of 8 is 12.5 and shows 12, 3 of 8 is 37.5
  // and shows 38. At least one key must be judged, or this divides by zero.
  const double p = static_cast<double>(right) / static_cast<double>(right + wrong) * 100.0;
  const double below = std::floor(p);
  const double rest = p - below;
  double rounded = rest > 0.5 ? below + 1 : below;
  if (rest == 0.5 && std::fmod(below, 2.0) != 0.0) rounded = below + 1;
  return static_cast<int>(rounded);
}

// n / d rounded half up, for non-negative figures.
std::int64_t roundedQuotient(std::int64_t n, std::int64_t d) {
  return (2 * n + d) / (2 * d);
}

std::string speedLine(int judged, std::int64_t seconds) {
  if (seconds <= 0) return "Speed: no time counted yet";
  const std::int64_t perMinute = charactersPerMinute(judged, seconds);
  // Taken from the raw counts, not from perMinute, which is already rounded: 100 keys in 45
  // seconds give 133 and 267 tenths, shown as 26.7, where 133 / 5 would give 26.6.
  const std::int64_t wordTenths = wordsPerMinuteTenths(judged, seconds);
  return "Speed: " + std::to_string(perMinute) + " characters per minute, " +
         std::to_string(wordTenths / 10) + "." + std::to_string(wordTenths % 10) + " words per minute";
}

struct Missed {
  unsigned char expected;
  int total = 0;
  int topTyped = 0, topCount = 0;
};

// Entries come sorted by expected byte, then typed code: one pass groups
// them, and a strict comparison keeps the lowest code among equal counts.
std::vector<Missed> missedCharacters(const MissTally& tally) {
  std::vector<Missed> out;
  for (const auto& m : tally.misses()) {
    if (out.empty() || out.back().expected != m.expected) out.push_back({m.expected});
    Missed& c = out.back();
    c.total += m.count;
    if (m.count > c.topCount) {
      c.topCount = m.count;
      c.topTyped = m.typed;
    }
  }
  // The groups still stand in byte order here, and a stable sort leaves equal totals that way.
  std::stable_sort(out.begin(), out.end(),
                   [](const Missed& a, const Missed& b) { return a.total > b.total; });
  if (out.size() > missedShown) out.resize(missedShown);
  return out;
}

}  // namespace

std::int64_t charactersPerMinute(std::int64_t judged, std::int64_t seconds) {
  return roundedQuotient(judged * 60, seconds);
}

std::int64_t wordsPerMinuteTenths(std::int64_t judged, std::int64_t seconds) {
  // 600 is 60 seconds times 10 tenths.
  return roundedQuotient(judged * 600, seconds * wordLength);
}

void MissTally::add(unsigned char expected, int typed) {
  const auto before = [](const Miss& m, std::pair<unsigned char, int> key) {
    return m.expected != key.first ? m.expected < key.first : rankKey(m.typed) < rankKey(key.second);
  };
  // The position found is either the pair's own entry or the place where a new one keeps the
  // order.
  auto at = std::lower_bound(misses_.begin(), misses_.end(), std::pair{expected, typed}, before);
  if (at != misses_.end() && at->expected == expected && at->typed == typed)
    ++at->count;
  else
    misses_.insert(at, Miss{expected, typed, 1});
}

std::string reportCharacterName(int code) {
  if (code == typedOutsideCodePage) return "an unsupported character";
  const auto byte = static_cast<unsigned char>(code);
  // Tab is code 9, inside the Ctrl range tested further down, so it has to be named here or it
  // would read "Ctrl+I".
  switch (byte) {
    case ' ':
      return "space";
    case '\t':
      return "tab";
    case 0xA0:
      return "no-break space";
    case 0xAD:
      return "soft hyphen";
    default:
      break;
  }
  // The keyboard types codes 1-26 with Ctrl and a letter.
  if (byte >= 1 && byte <= 26) return std::string("Ctrl+") + static_cast<char>('A' + byte - 1);
  const char32_t u = codepage::toUnicode(byte);
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
    // u is below 0xA0 here, so the name is six characters long and fits with its closing null.
    char name[8];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(u));
    return name;
  }
  return codepage::toUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

std::string lessonReport(const LessonFigures& f) {
  const int judged = f.right + f.wrong;
  std::string r = "Time typed: " + stopwatchCaption(f.hours, f.minutes, f.seconds) + "\n";
  r += "Keys judged: " + std::to_string(judged) + "\n";
  r += "Right: " + std::to_string(f.right) + "\n";
  r += "Wrong: " + std::to_string(f.wrong) + "\n";
  r += judged > 0 ? "Accuracy: " + std::to_string(accuracyPercent(f.right, f.wrong)) + "%\n"
                  : std::string("Accuracy: no keys judged yet\n");
  r += speedLine(judged, std::int64_t{f.hours} * 3600 + std::int64_t{f.minutes} * 60 + f.seconds) + "\n";

  const auto missed = f.misses ? missedCharacters(*f.misses) : std::vector<Missed>{};
  if (missed.empty()) return r + "No characters missed.";
  r += "Characters missed most:";
  for (const Missed& m : missed) {
    // Appended piece by piece: "literal" + temporary trips a false -Wrestrict in GCC 12 at -O3.
    r += '\n';
    r += reportCharacterName(m.expected);
    r += ": typed ";
    r += reportCharacterName(m.topTyped);
    r += ' ';
    r += times(m.topCount);
    // The total is added only when other substitutes came too: e typed as r 3 times and as w once
    // reads "e: typed r 3 times (missed 4 times)".
    if (m.total != m.topCount) r += " (missed " + times(m.total) + ")";
  }
  return r;
}

}  // namespace keyloft
