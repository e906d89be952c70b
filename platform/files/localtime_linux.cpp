/*
 * Reads the clock and asks localtime_r for that moment's offset from UTC.
 */
#include <ctime>

#include "localtime.h"

namespace files {

int utcOffsetMinutesAt(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  // tm_gmtoff counts seconds east of UTC: 19800 gives 330.
  return static_cast<int>(local.tm_gmtoff / 60);
}

LocalTime localNow() {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  return {now, utcOffsetMinutesAt(now)};
}

}  // namespace files
