// The headless drill under a long run of random events over random valid
// lessons: every key of the code page, Backspace, filtered keys, auto-repeats,
// releases, ticks of the three timers, pause and loss of focus, with the
// coach's and the boards' invariants checked after every event.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "keydriver.h"
#include "scratchfolder.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// From the sanitizer runtime; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the allocator has handed out and not taken back.
std::size_t liveHeapBytes() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::vector<std::string> randomLesson(std::mt19937& rng) {
  // Mostly short lessons, so many start-ups and endings are seen; now and
  // then one at the limits.
  const int rows = rng() % 8 == 0 ? 101 : 1 + static_cast<int>(rng() % 12);
  std::vector<std::string> lesson;
  for (int r = 0; r < rows; ++r) {
    const int length = rng() % 6 == 0 ? 39 : 1 + static_cast<int>(rng() % 39);
    std::string row;
    while (static_cast<int>(row.size()) < length) {
      const char c = static_cast<char>(rng() % 256);
      if (c != '\r' && c != '\n') row.push_back(c);
    }
    lesson.push_back(row);
  }
  return lesson;
}

// A million events; the heap in use between lessons stays where it was
// after the first tenth of the run.
TEST(DrillSoak, MillionRandomEventsKeepInvariantsAndMemory) {
  constexpr long events = 1'000'000;
  const suitetest::ScratchFolder temp("drill-soak");
  const reliability::LessonFolder folder(temp.path());
  std::mt19937 rng(20081);
  const reliability::ByteSource next = [&rng] { return static_cast<std::uint8_t>(rng()); };

  long done = 0;
  int lessons = 0, finished = 0;
  std::size_t heapEarly = 0;
  while (done < events) {
    {
      const auto end = static_cast<reliability::LineEnd>(rng() % 3);
      reliability::DrillDriver driver(folder, randomLesson(rng), end, static_cast<int>(rng() % 8),
                                      static_cast<int>(rng() % 4));
      ASSERT_EQ(driver.startFailure(), "") << "lesson " << lessons;
      // Each lesson runs to its end and a little past it, or a while when it is long.
      long after = 0;
      for (long i = 0; i < 20'000 && after < 200 && done < events; ++i, ++done) {
        const std::string broke = driver.step(next);
        ASSERT_EQ(broke, "") << "event " << done << ", lesson " << lessons << ", " << driver.judged()
                             << " judged keys";
        if (driver.finished()) ++after;
      }
      finished += driver.finished() ? 1 : 0;
      ++lessons;
    }
    if (heapEarly == 0 && done >= events / 10) heapEarly = liveHeapBytes();
  }
  const std::size_t heapLate = liveHeapBytes();
  EXPECT_GT(finished, lessons / 2) << "the run should reach the end of most lessons";
  EXPECT_LE(heapLate, heapEarly + 64 * 1024) << "heap grew from " << heapEarly << " to " << heapLate;
}

}  // namespace

// Lessons whose file is UTF-8 are read as UTF-8; the driver judges them by
// the bytes the drill reads, so a student typing every expected key is right
// throughout. (Its model once took the file's bytes, and the key-path fuzz
// target stopped at the first letter written in two bytes.)
TEST(DrillDriver, LessonsReadAsUtf8AreTypedRightToTheirEnd) {
  const suitetest::ScratchFolder temp("drill-utf8");
  const reliability::LessonFolder folder(temp.path());
  const std::vector<std::vector<std::string>> lessons = {
      {"f", "jkl\xC3\x85", "a\x02\x03"},  // valid UTF-8, every letter in the code page
      {"\xEF\xBB\xBF"
       "ab \xE2\x82\xAC",
       "cd"},                                  // marked, with the euro sign
      {"\xEF\xBB\xBFx\xD0\x96y"},              // marked, with a letter the code page lacks
      {"ab\xC3", std::string("\x85") + "cd"},  // a sequence cut by the line end: code-page bytes
  };
  for (std::size_t l = 0; l < lessons.size(); ++l) {
    SCOPED_TRACE("lesson " + std::to_string(l));
    const auto& rows = lessons[l];
    reliability::DrillDriver driver(folder, rows, reliability::LineEnd::CrLf, 0, 0);
    ASSERT_EQ(driver.startFailure(), "");
    // Events 2 and 3 in turn: the expected key pressed, then released.
    int at = 0;
    const reliability::ByteSource next = [&at] { return static_cast<std::uint8_t>(2 + at++ % 2); };
    for (int i = 0; i < 40 && !driver.finished(); ++i) ASSERT_EQ(driver.step(next), "") << "event " << i;
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(driver.form().coach.Counter_1, 0) << "keys judged wrong";
  }
}
