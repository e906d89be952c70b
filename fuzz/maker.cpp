// keyloft-make's reading of a text on any bytes, fed in pieces of a size the
// input chooses: the rows must be the same as from the whole, and each must
// be a row keyloft-check has nothing to say about: 1 to 39 characters, no
// space at either end, no control or typographic character, not readable
// as UTF-8; and never more than 101 of them.
#include <cstdlib>
#include <string>

#include "codepage.h"
#include "lessonmaker.h"
#include "utf8text.h"

namespace {

keyloft::LessonDraft make(std::string_view bytes, std::size_t chunk) {
  keyloft::LessonMaker maker;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) maker.feed(bytes.substr(at, chunk));
  return maker.finish();
}

bool cleanRow(const std::string& row) {
  if (row.empty() || row.size() > 39 || row.front() == ' ' || row.back() == ' ') return false;
  if (check::looksLikeUtf8(row)) return false;
  for (char ch : row) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t u = codepage::toUnicode(b);
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;
    switch (b) {
      case 0x85:
      case 0x91:
      case 0x92:
      case 0x93:
      case 0x94:
      case 0x96:
      case 0x97:
      case 0xA0:
      case 0xAD:
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 7;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto whole = make(bytes, bytes.size() + 1);
  const auto pieces = make(bytes, chunk);
  if (whole.rows != pieces.rows || whole.dropped != pieces.dropped || whole.rows.size() > 101) std::abort();
  for (const auto& row : whole.rows)
    if (!cleanRow(row)) std::abort();
  return 0;
}
