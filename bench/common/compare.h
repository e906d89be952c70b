#pragma once
// Runs a floor and the cases quoted against it alternately, round after
// round, so that the drift of a shared machine hits all of them alike, and
// prints the medians and the ratios to the floor as rows of a Markdown table.
// Timing only: nothing here judges a figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Case {
  std::string label;
  // Untimed preparation before each timed run (a fresh fixture, say).
  std::function<void()> prepare;
  std::function<void()> run;
  // Runs per timed sample: the sample is their mean, for steps too short to
  // time alone.
  int batch = 1;
  std::string goal;  // what the figure should meet, shown beside it
};

inline double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times one call of run (after prepare), in microseconds.
inline double timeOnceUs(const Case& c) {
  if (c.prepare) c.prepare();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < c.batch; ++i) c.run();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / c.batch;
}

inline std::string formatUs(double us) {
  char buf[64];
  if (us >= 1000)
    std::snprintf(buf, sizeof buf, "%.2f ms", us / 1000);
  else if (us >= 10)
    std::snprintf(buf, sizeof buf, "%.1f us", us);
  else
    std::snprintf(buf, sizeof buf, "%.3f us", us);
  return buf;
}

inline void printHeader() {
  std::printf("| figure | median | x floor | goal | rounds |\n|---|---:|---:|---|---:|\n");
}

// cases[0] is the floor. One warm-up round is dropped.
inline std::vector<double> compare(const std::vector<Case>& cases, int rounds) {
  std::vector<std::vector<double>> samples(cases.size());
  for (int r = -1; r < rounds; ++r)
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const double us = timeOnceUs(cases[i]);
      if (r >= 0) samples[i].push_back(us);
    }
  std::vector<double> medians;
  for (const auto& s : samples) medians.push_back(medianOf(s));
  for (std::size_t i = 0; i < cases.size(); ++i)
    std::printf("| %s | %s | %.2f | %s | %d |\n", cases[i].label.c_str(), formatUs(medians[i]).c_str(),
                medians[0] > 0 ? medians[i] / medians[0] : 0, cases[i].goal.c_str(), rounds);
  std::fflush(stdout);
  return medians;
}

}  // namespace bench
