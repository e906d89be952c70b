/*
 * Walks byte strings as UTF-8, one sequence at a time, to test them, to replace bad bytes and to
 * show how a character looks when misread in the code page. The walks step by the length
 * utf8SequenceAt returns; 0 means no valid sequence and must be handled before stepping, or the
 * loop would stand still.
 */
#include "utf8text.h"

#include "codepage.h"

namespace contentcheck {

// i must be below s.size(). A sequence cut off by the end gives 0.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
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

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0, len; i < s.size(); i += len)
    if ((len = utf8SequenceAt(s, i)) == 0) return false;
  return true;
}

std::string utf8OrReplaced(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8SequenceAt(s, i);
    out.append(len ? s.substr(i, len) : std::string_view("\xEF\xBF\xBD"));
    // A bad byte advances by one, so a cut-off "\xE2\x82" becomes two replacement characters.
    i += len ? len : 1;
  }
  return out;
}

bool looksLikeUtf8(std::string_view s) {
  bool multiByte = false;
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    if ((len = utf8SequenceAt(s, i)) == 0) return false;
    multiByte = multiByte || len > 1;
  }
  // Plain ASCII and empty text give false here, though isUtf8 accepts both.
  return multiByte;
}

std::string misreadExample(std::string_view s) {
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    len = utf8SequenceAt(s, i);
    if (len == 0) return {};
    if (len > 1) {
      const std::string_view ch = s.substr(i, len);
      if (ch == "\xEF\xBB\xBF") return "the byte-order mark shows as '" + codepage::toUtf8(ch) + "'";
      return "'" + std::string(ch) + "' shows as '" + codepage::toUtf8(ch) + "'";
    }
  }
  return {};
}

}  // namespace contentcheck
