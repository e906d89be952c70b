#pragma once
// Tones of a given pitch and length, as the system beep gives them, through
// the sound server's simple API (PulseAudio's, which PipeWire serves too),
// loaded when the first tone sounds. The stream is opened on a thread of its
// own the first time a tone is asked for: reaching a sound server can take a
// while when it answers slowly, and the user-interface thread must never wait
// for it. Without a sound server the tones are silent.
#include <QByteArray>
#include <memory>

namespace tone {

inline constexpr int sampleRate = 48000;

// Signed 16-bit mono samples, little-endian, of a sine of `frequencyHz` for
// `durationMs`. Empty where the system beep would make no sound: a frequency
// outside 37..32767 Hz, one the sample rate cannot carry, or no duration.
QByteArray sineSamples(int frequencyHz, int durationMs, int rate = sampleRate);

// Sounds tones on the tone thread only, one source per system: through the
// sound server's simple API on Linux, the system's Beep on Windows.
class ToneOutput {
 public:
  // `clientName` names the program to the sound server.
  explicit ToneOutput(QByteArray clientName);
  ~ToneOutput();
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;
  // Returns once the system has taken the tone, which may be as long as the
  // tone or, with a sound server that stopped taking samples, for good.
  void play(int frequencyHz, int durationMs);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Beeper {
 public:
  Beeper();
  // Never waits for a tone: tones still queued are dropped, and a tone
  // thread that is sounding one is left to finish it on its own (or to the
  // end of the process, when the sound server has stalled), so the program
  // ends at once.
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Returns at once; tones asked for while one sounds follow it in order.
  void beep(int frequencyHz, int durationMs);
  // Whether the tone thread was started: only a tone that makes a sound
  // starts it, so a program that never beeps never opens the audio output.
  bool started() const { return queue_ != nullptr; }

 private:
  struct Queue;  // shared with the tone thread, which may outlive the Beeper
  std::shared_ptr<Queue> queue_;
};

}  // namespace tone
