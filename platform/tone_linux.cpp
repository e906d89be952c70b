#include "tone.h"

#include <dlfcn.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tone {

QByteArray sineSamples(int frequencyHz, int durationMs, int rate) {
  if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0 || rate <= 0) return {};
  if (2 * frequencyHz >= rate) return {};
  const qsizetype count = static_cast<qsizetype>(static_cast<qint64>(rate) * durationMs / 1000);
  QByteArray out(count * 2, Qt::Uninitialized);
  // A ramp of one millisecond at each end keeps the edges from clicking.
  const qsizetype ramp = std::min<qsizetype>(rate / 1000, count / 2);
  constexpr double amplitude = 0.4 * 32767;
  for (qsizetype i = 0; i < count; ++i) {
    double gain = 1;
    if (i < ramp) gain = static_cast<double>(i) / static_cast<double>(ramp);
    if (count - 1 - i < ramp) gain = static_cast<double>(count - 1 - i) / static_cast<double>(ramp);
    const double phase = 2 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rate;
    const auto v = static_cast<qint16>(std::lround(amplitude * gain * std::sin(phase)));
    const auto u = static_cast<quint16>(v);
    out[2 * i] = static_cast<char>(u & 0xFF);
    out[2 * i + 1] = static_cast<char>(u >> 8);
  }
  return out;
}

namespace {

// The sound server's simple API, opened by name when the first tone sounds
// rather than linked: a tone needs one library and the server's client, not
// a media framework, and a program that never beeps maps none of it.
struct PulseSimple {
  decltype(&pa_simple_new) open = nullptr;
  decltype(&pa_simple_write) write = nullptr;
  decltype(&pa_simple_free) close = nullptr;

  bool load() {
    void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    open = reinterpret_cast<decltype(open)>(dlsym(lib, "pa_simple_new"));
    write = reinterpret_cast<decltype(write)>(dlsym(lib, "pa_simple_write"));
    close = reinterpret_cast<decltype(close)>(dlsym(lib, "pa_simple_free"));
    return open && write && close;
  }
};

// The server starts a stream (or starts it again after it ran dry) once it
// holds this much.
constexpr int kStartMs = 50;
// It takes this much ahead of what it plays: a whole tone with its silence,
// so the tone thread need not wake in the middle of one. On a busy machine
// a thread woken late there left a gap in the tone.
constexpr int kAheadMs = 400;
constexpr qsizetype kBytesPerMs = sampleRate / 1000 * 2;

}  // namespace

// The stream, opened at the first tone and kept: closing it when it has
// taken the last samples would drop what the server still holds, which is
// all of a short tone. Writing waits while the server's buffer is full, so
// tones follow each other in order.
struct ToneOutput::Impl {
  ~Impl() {
    if (stream_) pulse_.close(stream_);
  }

  void play(const QByteArray& samples) {
    if (!stream_ && !open()) return;
    // Silence after the tone brings the server up to its start, so a tone
    // shorter than that sounds at once instead of waiting for the next.
    QByteArray out = pending_ + samples + QByteArray(kStartMs * kBytesPerMs * 2, '\0');
    pending_.clear();
    int error = 0;
    if (pulse_.write(stream_, out.constData(), static_cast<size_t>(out.size()), &error) < 0) {
      // The server went away: silent from here on, as without one.
      pulse_.close(stream_);
      stream_ = nullptr;
    }
  }

  bool open() {
    if (triedOpen_) return false;
    triedOpen_ = true;
    if (!pulse_.load()) return false;
    const pa_sample_spec spec{.format = PA_SAMPLE_S16LE, .rate = sampleRate, .channels = 1};
    pa_buffer_attr attr{.maxlength = static_cast<uint32_t>(-1),
                        .tlength = static_cast<uint32_t>(kAheadMs * kBytesPerMs),
                        .prebuf = static_cast<uint32_t>(kStartMs * kBytesPerMs),
                        .minreq = static_cast<uint32_t>(-1),
                        .fragsize = static_cast<uint32_t>(-1)};
    int error = 0;
    stream_ = pulse_.open(nullptr, clientName.isEmpty() ? "tones" : clientName.constData(),
                          PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr, &attr, &error);
    if (!stream_) return false;
    // A new stream can lose its first milliseconds while the server fits it
    // in; silence goes there instead of the first tone.
    pending_ = QByteArray(30 * kBytesPerMs, '\0');
    return true;
  }

  QByteArray clientName;
  PulseSimple pulse_;
  pa_simple* stream_ = nullptr;
  bool triedOpen_ = false;
  QByteArray pending_;
};

ToneOutput::ToneOutput(QByteArray clientName) : impl_(std::make_unique<Impl>()) {
  impl_->clientName = std::move(clientName);
}

ToneOutput::~ToneOutput() = default;

void ToneOutput::play(int frequencyHz, int durationMs) {
  const QByteArray samples = sineSamples(frequencyHz, durationMs);
  if (!samples.isEmpty()) impl_->play(samples);
}

}  // namespace tone
