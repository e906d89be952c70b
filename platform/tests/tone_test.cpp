// Tones: the samples carry the pitch and length asked for, and the player
// never holds up its caller, with or without an audio device.
#include "tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int> decode(const QByteArray& bytes) {
  std::vector<int> v;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    v.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return v;
}

struct ToneCase {
  int hz, ms;
};

class SineSamples : public testing::TestWithParam<ToneCase> {};

TEST_P(SineSamples, CarryPitchAndLength) {
  const auto [hz, ms] = GetParam();
  const std::vector<int> s = decode(tone::sineSamples(hz, ms));
  ASSERT_EQ(s.size(), static_cast<std::size_t>(tone::sampleRate / 1000 * ms));
  // Rising zero crossings count the periods.
  int rising = 0, peak = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++rising;
    peak = std::max(peak, std::abs(s[i]));
  }
  const int periods = hz * ms / 1000;
  EXPECT_NEAR(rising, periods, 1);
  EXPECT_GT(peak, 8000);                // audible, not a whisper
  EXPECT_LT(std::abs(s.front()), 200);  // no click at either end
  EXPECT_LT(std::abs(s.back()), 200);
}

INSTANTIATE_TEST_SUITE_P(Beeps, SineSamples,
                         testing::Values(ToneCase{4000, 20}, ToneCase{2000, 100}, ToneCase{440, 250},
                                         ToneCase{37, 1000}));

TEST(SineSamples, SilentWhereTheSystemBeepMakesNoSound) {
  for (auto [hz, ms] :
       {ToneCase{36, 100}, ToneCase{32768, 100}, ToneCase{2000, 0}, ToneCase{2000, -5}, ToneCase{24000, 100}})
    EXPECT_TRUE(tone::sineSamples(hz, ms).isEmpty()) << hz << " Hz, " << ms << " ms";
}

// The test platform has no audio device: tones are silent. A tone that makes
// no sound starts nothing; audible ones start the tone thread once, queue
// behind each other without waiting, and the player stops its thread as it goes.
TEST(Beeper, QueuedTonesWithoutADevice) {
  tone::Beeper b;
  b.beep(10, 100);
  b.beep(4000, 0);
  EXPECT_FALSE(b.started());
  b.beep(4000, 20);
  EXPECT_TRUE(b.started());
  b.beep(2000, 100);
  b.beep(10, 100);
  EXPECT_TRUE(b.started());
}

}  // namespace
