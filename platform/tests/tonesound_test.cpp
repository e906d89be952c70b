// Tones through a real sound server: a private PulseAudio with a null sink,
// whose monitor is recorded while the tones play. Catches tones that never
// reach the speaker, come out late or cut short, or at the wrong pitch, and
// a stalled server that keeps the program from ending.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qtpath.h"
#include "soundserver.h"
#include "tone.h"

namespace {

struct Tone {
  double startMs, lengthMs, hz;
};

// The stretches of sound in a recording of signed 16-bit mono samples, with
// the pitch each has by its rising zero crossings.
std::vector<Tone> tonesIn(const QByteArray& raw) {
  const auto* s = reinterpret_cast<const std::int16_t*>(raw.constData());
  const qsizetype n = raw.size() / 2;
  constexpr double perMs = tone::sampleRate / 1000.0;
  std::vector<std::pair<qsizetype, qsizetype>> spans;
  for (qsizetype i = 0; i < n; ++i) {
    if (std::abs(s[i]) < 300) continue;
    if (spans.empty() || i - spans.back().second > 200)
      spans.push_back({i, i});
    else
      spans.back().second = i;
  }
  std::vector<Tone> tones;
  for (auto [first, last] : spans) {
    int rising = 0;
    for (qsizetype i = first + 1; i <= last; ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    const double ms = static_cast<double>(last - first + 1) / perMs;
    tones.push_back({static_cast<double>(first) / perMs, ms, rising / (ms / 1000)});
  }
  return tones;
}

std::string describe(const std::vector<Tone>& tones) {
  std::string out;
  for (const Tone& t : tones)
    out += " [at " + std::to_string(std::lround(t.startMs)) + " ms, " +
           std::to_string(std::lround(t.lengthMs)) + " ms, " + std::to_string(std::lround(t.hz)) + " Hz]";
  return out;
}

class SoundServer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.started());
    // This process's own connection, made when the first tone opens the output.
    qputenv("PULSE_SERVER", QFile::encodeName(server_.address()));
    recorder_.setProcessEnvironment(server_.environment());
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--server=") + server_.address(), QStringLiteral("-d"),
                     QStringLiteral("tones.monitor"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(tone::sampleRate),
                     QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
    ASSERT_TRUE(recorder_.waitForStarted());
    // Recording for a fifth of a second before any tone, so none falls before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().size() > tone::sampleRate * 2 / 5; }, 20000));
  }
  void TearDown() override {
    recorder_.kill();
    recorder_.waitForFinished();
  }
  const QByteArray& recorded() {
    recording_ += recorder_.readAllStandardOutput();
    return recording_;
  }

  suitetest::SoundServer server_;
  QProcess recorder_;
  QByteArray recording_;
};

TEST_F(SoundServer, TonesSoundWholeAtTheirPitchAndInTurn) {
  tone::Beeper beeper;
  beeper.beep(4000, 20);
  QTest::qWait(400);
  beeper.beep(2000, 100);
  beeper.beep(500, 200);  // asked for while the one before still sounds
  std::vector<Tone> tones;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        tones = tonesIn(recorded());
        return tones.size() >= 3 && recorded().size() / 2.0 > tones.back().startMs * 48 + 48 * 400;
      },
      20000));
  ASSERT_EQ(tones.size(), 3u) << describe(tones);
  const Tone expected[] = {{0, 20, 4000}, {0, 100, 2000}, {0, 200, 500}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(std::to_string(i) + describe(tones));
    EXPECT_NEAR(tones[i].hz, expected[i].hz, expected[i].hz * 0.05);
    // The ramps at each end fall below the threshold; a tone cut short or
    // run together with the next one does not pass.
    EXPECT_GT(tones[i].lengthMs, expected[i].lengthMs * 0.7);
    EXPECT_LT(tones[i].lengthMs, expected[i].lengthMs * 1.1);
  }
  // Called 400 ms apart; played one after the other they would lie 120 ms
  // apart. The first can come late on a busy machine while its stream opens.
  EXPECT_GT(tones[1].startMs - tones[0].startMs, 200)
      << "the second tone waited for its call:" << describe(tones);
}

// A sound server that stops taking samples holds the tone thread in its
// write; the player goes without waiting on it, so the program ends at
// once. (It waited 2 s, which kept the process on after its window.) Once
// the server goes on, the thread ends by itself.
TEST_F(SoundServer, AStalledServerDoesNotHoldUpTheEnd) {
  auto beeper = std::make_unique<tone::Beeper>();
  beeper->beep(4000, 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tonesIn(recorded()).empty(); }, 20000));
  ASSERT_TRUE(server_.stall());
  for (int i = 0; i < 5; ++i) beeper->beep(500, 1000);
  QTest::qWait(300);  // the tone thread is in its write by now
  auto ended = std::async(std::launch::async, [&] { beeper.reset(); });
  // A bound far above what a call that waits for nothing takes, and below
  // any wait for the server.
  const bool atOnce = ended.wait_for(std::chrono::milliseconds(1000)) == std::future_status::ready;
  server_.proceed();
  ended.wait();
  EXPECT_TRUE(atOnce) << "the player waited on the stalled server";
}

}  // namespace
