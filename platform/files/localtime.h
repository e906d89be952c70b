#pragma once
// The clock as the student's desktop shows it: now, and the offset of
// local time from UTC then.
#include <cstdint>

namespace files {

struct LocalTime {
  std::int64_t seconds = 0;  // since 1970-01-01 UTC
  int utcOffsetMinutes = 0;  // local time minus UTC
};

LocalTime localNow();
int utcOffsetMinutesAt(std::int64_t seconds);

}  // namespace files
