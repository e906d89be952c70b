#pragma once
// What the benchmarks measure besides time: the process's memory as
// /proc/self/status gives it, and reading a file's bytes through, the floor
// the file figures are quoted against.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or -1.
inline long statusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  while (in >> k) {
    if (k == key) {
      long kib = 0;
      in >> kib;
      return kib;
    }
    in.ignore(1 << 16, '\n');
  }
  return -1;
}

// Resets the peak resident set to the current one, so that a later VmHWM is
// the peak of what ran in between.
inline bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

// The growth of the peak resident set while step runs; -1 when the peak
// cannot be reset.
template <class Step>
long peakGrowthKiB(Step step) {
  const long before = statusKiB("VmRSS:");
  if (!resetPeak()) return -1;
  step();
  return statusKiB("VmHWM:") - before;
}

// Reads the file through in pieces of `buffer` bytes; the bytes read.
inline std::size_t readWhole(const std::filesystem::path& file, std::size_t buffer) {
  std::vector<char> buf(buffer);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return 0;
  std::size_t total = 0, n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
  std::fclose(f);
  return total;
}

}  // namespace bench
