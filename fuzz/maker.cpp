// keyloft-make's reading of a text on any bytes, fed in pieces of a size the
// input chooses: the rows must be the same as from the whole, and each must
// be a row keyloft-check has nothing to say about: 1 to 39 characters, no
// space at either end, no control or typographic character, not readable
// as UTF-8; and never more than 101 of them.
#include <cstdlib>
#include <string>

#include "lessonmaker.h"
#include "support.h"
#include "utf8text.h"

namespace {

keyloft::LessonDraft make(std::string_view bytes, std::size_t chunk) {
  keyloft::LessonMaker maker;
  fuzz::feedInPieces(bytes, chunk, [&](std::string_view piece) { maker.feed(piece); });
  return maker.finish();
}

bool cleanRow(const std::string& row) {
  if (row.empty() || row.size() > 39 || row.front() == ' ' || row.back() == ' ') return false;
  if (check::looksLikeUtf8(row)) return false;
  for (char ch : row)
    if (!keyloft::rowByteClean(static_cast<unsigned char>(ch))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const auto [bytes, chunk] = fuzz::piecesOf(data, size, 7);
  const auto whole = make(bytes, bytes.size() + 1);
  const auto pieces = make(bytes, chunk);
  if (whole.rows != pieces.rows || whole.dropped != pieces.dropped || whole.rows.size() > 101) std::abort();
  for (const auto& row : whole.rows)
    if (!cleanRow(row)) std::abort();
  return 0;
}
