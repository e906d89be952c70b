#include <ctime>

#include "localtime.h"

namespace files {

int utcOffsetMinutesAt(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_s(&local, &t) != 0) return 0;
  // The local calendar time read as if it were UTC, less the moment itself.
  const std::time_t asUtc = _mkgmtime(&local);
  if (asUtc == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int>((asUtc - t) / 60);
}

LocalTime localNow() {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  return {now, utcOffsetMinutesAt(now)};
}

}  // namespace files
