// Writing a JSON string with what a reader would choke on escaped.
#include "recordjson.h"

#include <cstdio>

namespace keyloft::detail {

// Appends to out without clearing it. Bytes from 0x80 up pass through as they are, so the text
// must already be valid UTF-8.
void appendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char ch : utf8) {
    // Where char is signed, a byte such as 0xC3 is negative and would be taken for a control
    // character below 0x20.
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", b);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace keyloft::detail
