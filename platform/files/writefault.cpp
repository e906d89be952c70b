/*
 * Holds one byte budget for the whole process: room caps a write at what is left, and used then
 * takes off what was written.
 */
#include "writefault.h"

#include <atomic>
#include <cstdint>

#include "file.h"

namespace files {

namespace {
// Negative means no limit; 0 refuses every byte.
std::atomic<std::int64_t> budget{-1};
}  // namespace

void failWritesAfterForTests(std::int64_t bytes) {
  budget = bytes < 0 ? -1 : bytes;
}

namespace writefault {

std::size_t room(std::size_t wanted) {
  const std::int64_t left = budget.load();
  if (left < 0) return wanted;
  return static_cast<std::uint64_t>(left) < wanted ? static_cast<std::size_t>(left) : wanted;
}

void used(std::size_t bytes) {
  std::int64_t left = budget.load();
  // A failed exchange reloads left, so writers at once lose no subtraction, and a limit lifted
  // meanwhile ends the loop.
  while (left >= 0 && !budget.compare_exchange_weak(left, left - static_cast<std::int64_t>(bytes))) {
  }
}

}  // namespace writefault
}  // namespace files
