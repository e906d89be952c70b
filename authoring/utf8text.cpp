/*
 * Walks text one UTF-8 sequence at a time; a length of 0 from utf8SequenceAt ends the walk as not
 * UTF-8.
 */
#include "utf8text.h"

#include "codepage.h"

namespace check {

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0, len; i < s.size(); i += len)
    if ((len = utf8SequenceAt(s, i)) == 0) return false;
  return true;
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
      // The mark has no visible shape, so it is named instead of quoted.
      if (ch == "\xEF\xBB\xBF") return "the byte-order mark shows as '" + codepage::toUtf8(ch) + "'";
      return "'" + std::string(ch) + "' shows as '" + codepage::toUtf8(ch) + "'";
    }
  }
  return {};
}

}  // namespace check
