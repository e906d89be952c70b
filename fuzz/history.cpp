// The run history's reader on any bytes: read in one piece and in chunks of
// a size the input chooses, it must find the same records, and every record
// it finds must read back the same from the line it would be written as.
#include <cstdlib>
#include <string>
#include <vector>

#include "runhistory.h"
#include "support.h"

namespace {

std::vector<keyloft::RunRecord> scan(std::string_view bytes, std::size_t chunk,
                                     keyloft::HistoryCounts& counts) {
  std::vector<keyloft::RunRecord> out;
  keyloft::HistoryScanner scanner([&](const keyloft::RunRecord& r) { out.push_back(r); });
  fuzz::feedInPieces(bytes, chunk, [&](std::string_view piece) { scanner.feed(piece); });
  scanner.finish();
  counts = scanner.counts();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const auto [bytes, chunk] = fuzz::piecesOf(data, size, 17);
  keyloft::HistoryCounts whole, pieces;
  const auto a = scan(bytes, bytes.size() + 1, whole);
  const auto b = scan(bytes, chunk, pieces);
  if (a != b || whole.records != a.size() || whole.damaged != pieces.damaged ||
      whole.foreign != pieces.foreign || whole.newer != pieces.newer ||
      whole.unfinishedLastLine != pieces.unfinishedLastLine)
    std::abort();
  for (const auto& r : a) {
    const std::string line = keyloft::formatRecord(r);
    keyloft::RunRecord back;
    if (keyloft::parseRecordLine(std::string_view(line).substr(0, line.size() - 1), back) !=
            keyloft::LineKind::Record ||
        !(back == r))
      std::abort();
  }
  return 0;
}
