/*
 * Upper-cases one character by a binary search over runs of letters that share the same distance
 * to their capitals, with ASCII answered before the table is touched.
 */
#include "uppercase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace chapterview {
namespace {

// Covers count characters, stride apart, from first on, each moved by delta. With first 0x101,
// count 3, stride 2 and delta -1, it would map 0x101, 0x103 and 0x105 and leave 0x102 alone.
struct Run {
  char32_t first;
  std::int32_t count, delta, stride;
};

// Must stay in ascending order of first, or the binary search in simpleUpper picks the wrong run.
constexpr Run kRuns[] = {
#include "uppercasetable.inc"
};

}  // namespace

char32_t simpleUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  // The last run that starts at or before c.
  const Run* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                    [](char32_t ch, const Run& r) { return ch < r.first; });
  if (run == std::begin(kRuns)) return c;
  --run;
  const char32_t offset = c - run->first;
  if (offset % static_cast<char32_t>(run->stride) != 0 ||
      offset / static_cast<char32_t>(run->stride) >= static_cast<char32_t>(run->count))
    return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

}  // namespace chapterview
