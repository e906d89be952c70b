#pragma once
// How long a test waits for what must happen sooner or later. Generous, for
// the sanitizer build on a machine with every core busy: a bound on a wait
// that returns as soon as its condition holds, never a measurement.
namespace suitetest {
inline constexpr int patienceMs = 30000;
}  // namespace suitetest
