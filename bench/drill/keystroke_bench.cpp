// The headless form's handling of one key as the view delivers it (key-down
// filter, key press, key-ups), on a loaded lesson of 101 rows of 39
// characters: a judged key inside a row, the key that ends a row (the next
// row is drawn), and the key that ends the lesson. Every changed cell is
// reported to a listener, as the view's repaint would take it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "frmkeyloft.h"
#include "lessonfixture.h"

namespace {

using Clock = std::chrono::steady_clock;

const bench::LessonFixture& lesson() {
  static const bench::LessonFixture fixture;
  return fixture;
}
const bench::LessonFixture& oneRowLesson() {
  static const bench::LessonFixture fixture(1);
  return fixture;
}

// A form on a freshly loaded lesson, its boards' changes counted.
struct Drill {
  suitetest::FakePlatform platform;
  keyloft::frmKeyloft form{platform};
  long changedCells = 0;

  explicit Drill(const bench::LessonFixture& fixture) {
    form.create();
    if (!form.load(fixture.folder())) std::abort();
    for (keyloft::Board* b :
         {&form.lblMessage0, &form.lblFromCoach7, &form.lblFromStudent8, &form.lblMessage1})
      b->setListener([this](int) { ++changedCells; });
  }
  void key(char c) {
    const int vk = bench::virtualKey(c);
    form.keyDown(vk, 0);
    form.keyPress(static_cast<unsigned char>(c));
    form.keyUp(vk, 0);
    form.textBox2KeyUp(vk, 0);
  }
};

// Keys 1 to 37 of each row, timed together and quoted per key; the first
// and last key of the row and a fresh lesson at the end are untimed.
void JudgedKey(benchmark::State& state) {
  const auto& rows = lesson().rows();
  auto drill = std::make_unique<Drill>(lesson());
  std::size_t row = 0;
  long cells = 0, keys = 0;
  for (auto _ : state) {
    const std::string& r = rows[row];
    drill->key(r[0]);
    const long before = drill->changedCells;
    const auto t0 = Clock::now();
    for (std::size_t i = 1; i + 1 < r.size(); ++i) drill->key(r[i]);
    const auto t1 = Clock::now();
    cells += drill->changedCells - before;
    keys += static_cast<long>(r.size() - 2);
    drill->key(r.back());
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() /
                           static_cast<double>(r.size() - 2));
    if (++row == rows.size()) {
      drill = std::make_unique<Drill>(lesson());
      row = 0;
    }
  }
  // How many cell changes the view is told of per key: each is a repaint.
  state.counters["cells/key"] = keys ? static_cast<double>(cells) / static_cast<double>(keys) : 0;
}
// A fixed count of samples: only the timed key counts towards the minimum
// time, while each sample's set-up (a form, a lesson typed up to the key)
// costs 15 to 300 times as much, and the run would take minutes.
BENCHMARK(JudgedKey)->UseManualTime()->Iterations(100000)->Unit(benchmark::kNanosecond);

// The 39th key of a row: the row is counted, the progress strip moves and
// the next row is drawn.
void RowEnd(benchmark::State& state) {
  const auto& rows = lesson().rows();
  auto drill = std::make_unique<Drill>(lesson());
  std::size_t row = 0;
  for (auto _ : state) {
    const std::string& r = rows[row];
    for (std::size_t i = 0; i + 1 < r.size(); ++i) drill->key(r[i]);
    const auto t0 = Clock::now();
    drill->key(r.back());
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // The last row ends the lesson, which is not a row end: start afresh.
    if (++row == rows.size() - 1) {
      drill = std::make_unique<Drill>(lesson());
      row = 0;
    }
  }
}
BENCHMARK(RowEnd)->UseManualTime()->Iterations(20000)->Unit(benchmark::kNanosecond);

// The last key of the lesson: the drill closes, the closing message and the
// tone, the ending cycle starts. A lesson of one row keeps the set-up short.
void LessonEnd(benchmark::State& state) {
  const std::string& r = oneRowLesson().rows().front();
  for (auto _ : state) {
    Drill drill(oneRowLesson());
    for (std::size_t i = 0; i + 1 < r.size(); ++i) drill.key(r[i]);
    const auto t0 = Clock::now();
    drill.key(r.back());
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (drill.form.Timer3.running || !drill.form.Timer2.running)
      state.SkipWithError("the lesson did not end");
  }
}
BENCHMARK(LessonEnd)->UseManualTime()->Iterations(20000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
