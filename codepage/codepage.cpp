/*
 * Converts between code-page bytes and Unicode, and measures UTF-8 sequences. Bytes 0x80 to 0x9F
 * go through a table, while the others keep their number. The strict checks sit in utf8SequenceAt,
 * and utf8OrReplaced steps by the lengths it returns.
 */
#include "codepage.h"

#include <array>

namespace codepage {
namespace {

// Indexed by byte minus 0x80: byte 0x85 is entry 5, U+2026.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C: the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int fromUnicode(char32_t ch) {
  // Code points 0x80 to 0x9F must go to the table: U+0081 is found there, but U+0080 has no byte,
  // as byte 0x80 shows as U+20AC.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, toUnicode(static_cast<unsigned char>(b)));
  return out;
}

// Needs i < s.size(), since s[i] is read unchecked.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  // Checked first, so the reads of s[i + k] below stay inside the text.
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  if (len > 1) {
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b == 0xC0 || b == 0xC1 || (b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) ||
        (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90) || b > 0xF4)
      return 0;
  }
  return len;
}

std::string utf8OrReplaced(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8SequenceAt(s, i);
    out.append(len ? s.substr(i, len) : std::string_view("\xEF\xBF\xBD"));
    // A bad byte is stepped over alone, so a cut-off E2 82 gives two replacement characters.
    i += len ? len : 1;
  }
  return out;
}

}  // namespace codepage
