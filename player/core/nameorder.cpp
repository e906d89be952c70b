/*
 * Sorts and matches names by a key of upper-cased characters. upperCaseKey walks the bytes and
 * makes one key character from each UTF-8 sequence or stray byte; keyedBefore compares two keys
 * and falls back on the raw bytes when they are equal. listedBefore builds both keys on every
 * call, while sortAsListed builds them once and sorts positions instead of names.
 */
#include "nameorder.h"

#include <algorithm>
#include <numeric>

#include "codepage.h"
#include "uppercase.h"

namespace chapterview {
namespace {

// n must be 2, 3 or 4, and the bytes must already be known to form a sequence, since nothing is
// checked here. For C3 A9 the lead byte gives 3, shifted to 0xC0, and the second adds 0x29, which
// makes U+00E9.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  switch (n) {
    case 2:
      return (char32_t{b(0)} & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (char32_t{b(0)} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (char32_t{b(0)} & 0x07) << 18 | (char32_t{b(1)} & 0x3F) << 12 | (char32_t{b(2)} & 0x3F) << 6 |
             (b(3) & 0x3F);
  }
}

// The old file system compared UTF-16 units, in which characters above
// U+FFFF come before U+E000-U+FFFF; this key keeps that order.
char32_t unitOrder(char32_t c) {
  // Adding 0x110000 lifts these above the last code point: U+FF21 becomes 0x11FF21 and sorts after
  // U+1F600, which stays as it is.
  return c >= 0xE000 && c <= 0xFFFF ? c + 0x110000 : c;
}

}  // namespace

std::u32string upperCaseKey(std::string_view name) {
  std::u32string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      key.push_back(simpleUpper(byte));
      ++i;
      continue;
    }
    const std::size_t n = codepage::utf8SequenceAt(name, i);
    if (n == 0) {
      key.push_back(simpleUpper(codepage::toUnicode(byte)));
      // Going on by one byte lets a valid sequence right after a stray byte still be read as a
      // character.
      ++i;
    } else {
      key.push_back(simpleUpper(decodeAt(name, i, n)));
      i += n;
    }
  }
  return key;
}

namespace {

bool keyedBefore(const std::u32string& ka, std::string_view a, const std::u32string& kb, std::string_view b) {
  const std::size_t n = std::min(ka.size(), kb.size());
  for (std::size_t i = 0; i < n; ++i)
    if (ka[i] != kb[i]) return unitOrder(ka[i]) < unitOrder(kb[i]);
  if (ka.size() != kb.size()) return ka.size() < kb.size();
  // With this last step only identical names tie, so std::sort, which is not stable, still gives
  // one definite result.
  return a < b;
}

}  // namespace

bool listedBefore(std::string_view a, std::string_view b) {
  return keyedBefore(upperCaseKey(a), a, upperCaseKey(b), b);
}

void sortAsListed(std::vector<std::string>& names) {
  std::vector<std::u32string> keys;
  keys.reserve(names.size());
  for (const std::string& n : names) keys.push_back(upperCaseKey(n));
  std::vector<std::size_t> at(names.size());
  std::iota(at.begin(), at.end(), std::size_t{0});
  std::sort(at.begin(), at.end(),
            [&](std::size_t i, std::size_t j) { return keyedBefore(keys[i], names[i], keys[j], names[j]); });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // Names are moved only once sorting is over, because the comparison reads them through the same
  // positions.
  for (std::size_t i : at) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || upperCaseKey(a) == upperCaseKey(b);
}

}  // namespace chapterview
