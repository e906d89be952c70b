/*
 * Computes short sine tones and plays them on a thread of their own, so beep() returns without
 * waiting for the sound. Beeper makes the samples on the calling thread and posts them to a
 * ToneWorker, which appends them to one pending array and gives the whole of it to the audio sink
 * whenever the sink is not active. The thread starts with the first tone that has samples, and
 * Beeper's destructor stops and joins it.
 */
#include "beep.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <cmath>
#include <numbers>
#include <utility>

namespace tone {

QByteArray sineSamples(int frequencyHz, int durationMs, int rate) {
  if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0 || rate <= 0) return {};
  // A tone needs more than two samples per cycle: at a rate of 8000, 3999 Hz passes and 4000 Hz
  // gives no samples.
  if (2 * frequencyHz >= rate) return {};
  // Multiplied in 64 bits, as 44100 * 60000 would already overflow an int.
  const qsizetype count = static_cast<qsizetype>(static_cast<qint64>(rate) * durationMs / 1000);
  QByteArray out(count * 2, Qt::Uninitialized);
  // A ramp of one millisecond at each end keeps the edges from clicking.
  const qsizetype ramp = std::min<qsizetype>(rate / 1000, count / 2);
  constexpr double amplitude = 0.4 * 32767;
  for (qsizetype i = 0; i < count; ++i) {
    double gain = 1;
    // At a rate of 44100 the ramp is 44 samples, so the gain climbs 0, 1/44, 2/44 and so on, and
    // comes back to 0 on the last sample. With a ramp of 0 neither branch runs, so nothing is
    // divided by zero.
    if (i < ramp) gain = static_cast<double>(i) / static_cast<double>(ramp);
    if (count - 1 - i < ramp) gain = static_cast<double>(count - 1 - i) / static_cast<double>(ramp);
    const double phase = 2 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rate;
    const auto v = static_cast<qint16>(std::lround(amplitude * gain * std::sin(phase)));
    // Split through the unsigned value, low byte first, so the shift brings in no sign bits.
    const auto u = static_cast<quint16>(v);
    out[2 * i] = static_cast<char>(u & 0xFF);
    out[2 * i + 1] = static_cast<char>(u >> 8);
  }
  return out;
}

// Owns the audio sink in the tone thread; tones queue up in `pending_`.
class ToneWorker : public QObject {
 public:
  // The sink goes before the buffer it reads.
  ~ToneWorker() override { delete sink_; }

  void play(const QByteArray& samples) {
    pending_ += samples;
    if (!sink_ && !open()) {
      pending_.clear();
      return;
    }
    // An active sink is left to finish; its change to idle then starts whatever has queued up
    // meanwhile.
    if (sink_->state() != QAudio::ActiveState) startPending();
  }

 private:
  bool open() {
    // The device is tried only once: after a failure, later tones are dropped without asking for
    // it again.
    if (triedOpen_) return sink_ != nullptr;
    triedOpen_ = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    sink_ = new QAudioSink(device, format, this);
    QObject::connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State s) {
      if (s == QAudio::IdleState) startPending();
    });
    return true;
  }

  void startPending() {
    // The sink reads playing_ through buffer_, so both are stopped and closed before the array is
    // replaced. Stopping does not report the idle state, so this does not call itself again.
    sink_->stop();
    buffer_.close();
    if (pending_.isEmpty()) return;
    playing_ = std::exchange(pending_, QByteArray());
    buffer_.setBuffer(&playing_);
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
  }

  bool triedOpen_ = false;
  QAudioSink* sink_ = nullptr;
  QByteArray pending_, playing_;
  QBuffer buffer_{this};
};

Beeper::Beeper() = default;

Beeper::~Beeper() {
  if (!thread_) return;
  // Once the event loop ends, finished has the worker deleted in its own thread, and wait()
  // returns after that.
  thread_->quit();
  thread_->wait();
}

void Beeper::beep(int frequencyHz, int durationMs) {
  const QByteArray samples = sineSamples(frequencyHz, durationMs);
  if (samples.isEmpty()) return;
  if (!thread_) {
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("tones"));
    worker_ = new ToneWorker;
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
  }
  QMetaObject::invokeMethod(
      worker_, [w = worker_, samples] { w->play(samples); }, Qt::QueuedConnection);
}

}  // namespace tone
