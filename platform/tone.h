#pragma once
// Tones of a given pitch and length, as the system beep gives them, through
// the sound server's simple API (PulseAudio's, which PipeWire serves too),
// loaded when the first tone sounds. The stream is opened on a thread of its
// own the first time a tone is asked for: reaching a sound server can take a
// while when it answers slowly, and the user-interface thread must never wait
// for it. Without a sound server the tones are silent.
#include <QByteArray>
#include <memory>

class QThread;

namespace tone {

inline constexpr int sampleRate = 48000;

// Signed 16-bit mono samples, little-endian, of a sine of `frequencyHz` for
// `durationMs`. Empty where the system beep would make no sound: a frequency
// outside 37..32767 Hz, one the sample rate cannot carry, or no duration.
QByteArray sineSamples(int frequencyHz, int durationMs, int rate = sampleRate);

class ToneWorker;

class Beeper {
 public:
  Beeper();
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Returns at once; tones asked for while one sounds follow it in order.
  void beep(int frequencyHz, int durationMs);
  // Whether the tone thread was started: only a tone that makes a sound
  // starts it, so a program that never beeps never opens the audio output.
  bool started() const { return thread_ != nullptr; }

 private:
  std::unique_ptr<QThread> thread_;
  ToneWorker* worker_ = nullptr;  // lives in thread_, deleted there
};

}  // namespace tone
