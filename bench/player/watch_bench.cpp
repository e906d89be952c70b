// The course watcher's file work at the largest sizes it takes: a subtitle
// file of the full 8 MiB read limit (some 110,000 cues) and a watch log of
// the full 4 MiB read limit, each against a bare split of the same bytes
// into lines, the least any reader does; and the subtitle lookup that runs
// on every tick of the player.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "subtitles.h"
#include "watchhistory.h"
#include "watchjournal.h"

namespace {

// Splits the milliseconds by division and remainder into the hours, minutes, seconds and
// milliseconds of an SRT time: 3661005 gives "01:01:01,005".
std::string clock(std::int64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return buf;
}

// Built on the first call and kept in a function-local static, so the floor, the parse and the
// lookup all work on the same bytes.
const std::string& srtFile() {
  static const std::string file = [] {
    std::string s;
    // The size is tested before a cue is added; a cue takes less than 200 bytes, so the last one
    // cannot carry the file past the limit.
    for (int i = 1; s.size() < chapterview::maxSubtitleFileBytes - 200; ++i) {
      // Cue 1 runs from 2000 to 3800 ms and cue 2 starts at 4000, which leaves a gap of 200 ms
      // without text between cues.
      const std::int64_t start = i * 2000LL;
      s += std::to_string(i) + "\r\n" + clock(start) + " --> " + clock(start + 1800) + "\r\n<i>Line number " +
           std::to_string(i) + "</i>\r\nand a second line of text\r\n\r\n";
    }
    return s;
  }();
  return file;
}

const std::string& logFile() {
  static const std::string file = [] {
    std::string s;
    chapterview::WatchEvent e;
    e.folder = "/media/student/Course Disc";
    e.stamp = {123456789, 1700000000123456789};
    for (int i = 0; s.size() < chapterview::maxLogBytes - 200; ++i) {
      // 9 and 500 share no factor, so the names repeat after 4500 events: event 4500 names the
      // item of event 0 again, at position 14500 instead of 10000.
      e.item = "0" + std::to_string(i % 9) + " Chapter/item " + std::to_string(i % 500) + ".mp4";
      e.positionMs = 10000 + i;
      s += chapterview::logLine(e);
    }
    return s;
  }();
  return file;
}

// Counts newlines, stepping past each hit; at the end of the text memchr gets a length of 0 and
// returns null, which ends the loop. A last line without a newline is not counted.
std::size_t splitLines(const std::string& s) {
  std::size_t n = 0;
  for (const char* p = s.data();
       (p = static_cast<const char*>(std::memchr(p, '\n', s.data() + s.size() - p))); ++p)
    ++n;
  return n;
}

void SrtFloorSplitLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(splitLines(srtFile()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * srtFile().size()));
}
BENCHMARK(SrtFloorSplitLines)->Unit(benchmark::kMillisecond);

void SrtParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chapterview::parseSrt(srtFile()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * srtFile().size()));
}
BENCHMARK(SrtParse)->Unit(benchmark::kMillisecond);

void SrtTextAt(benchmark::State& state) {
  const chapterview::Subtitles s = chapterview::parseSrt(srtFile());
  const std::int64_t end = s.cues().back().endMs;
  // The fixed seed gives every run the same sequence of lookup times, from 0 up to just before the
  // last cue's end, gaps included.
  std::mt19937_64 random(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(s.textAt(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(end))));
}
BENCHMARK(SrtTextAt)->Unit(benchmark::kNanosecond);

void LogFloorSplitLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(splitLines(logFile()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * logFile().size()));
}
BENCHMARK(LogFloorSplitLines)->Unit(benchmark::kMillisecond);

void LogApply(benchmark::State& state) {
  for (auto _ : state) {
    // A new history for each pass, so that no pass applies the log on top of an earlier one's
    // entries.
    chapterview::WatchHistory h;
    benchmark::DoNotOptimize(h.applyLog(logFile()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * logFile().size()));
}
BENCHMARK(LogApply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
