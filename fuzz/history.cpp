// The run history's reader on any bytes: read in one piece and in chunks of
// a size the input chooses, it must find the same records, and every record
// it finds must read back the same from the line it would be written as.
#include <cstdlib>
#include <string>
#include <vector>

#include "runhistory.h"

namespace {

std::vector<keyloft::RunRecord> scan(std::string_view bytes, std::size_t chunk,
                                     keyloft::HistoryCounts& counts) {
  std::vector<keyloft::RunRecord> out;
  keyloft::HistoryScanner scanner([&](const keyloft::RunRecord& r) { out.push_back(r); });
  for (std::size_t at = 0; at < bytes.size(); at += chunk) scanner.feed(bytes.substr(at, chunk));
  scanner.finish();
  counts = scanner.counts();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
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
