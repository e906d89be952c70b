// A watch log of any bytes: reading never fails, each line that reads writes
// back as the same event, and the compacted log adds up to the same history.
#include <cstdint>
#include <string>

#include "support.h"
#include "watchhistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  chapterview::WatchHistory h;
  h.applyLog(log);
  for (std::string_view rest = log; !rest.empty();) {
    const std::size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (auto e = chapterview::parseLogLine(line)) {
      const std::string again = chapterview::logLine(*e);
      auto back = chapterview::parseLogLine(std::string_view(again).substr(0, again.size() - 1));
      if (!back || chapterview::logLine(*back) != again) fuzz::fail("a line does not write back as read");
    }
  }
  chapterview::WatchHistory compacted;
  if (compacted.applyLog(h.compacted()) != 0) fuzz::fail("the compacted log has lines it cannot read");
  if (compacted.compacted() != h.compacted()) fuzz::fail("the compacted log adds up to another history");
  return 0;
}
