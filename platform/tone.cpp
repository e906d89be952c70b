#include "tone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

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

// Owns the audio sink in the tone thread. The sink is opened once and kept
// running: stopping it when it has taken the last samples would drop what
// the sound server still holds, which is all of a short tone. Tones wait in
// `pending_` until the sink has room for them.
class ToneWorker : public QObject {
 public:
  ToneWorker() {
    feeder_.setInterval(10);
    QObject::connect(&feeder_, &QTimer::timeout, this, [this] { feed(); });
  }
  // The sink goes before the device it writes to.
  ~ToneWorker() override { delete sink_; }

  void play(const QByteArray& samples) {
    if (!sink_ && !open()) return;
    pending_ += samples;
    // A sound server starts a stream only once its buffer is full: silence
    // after the tone fills it, so a tone shorter than the buffer sounds at
    // once instead of waiting for the next.
    pending_ += QByteArray(std::max<qsizetype>(sink_->bufferSize(), sampleRate / 5), '\0');
    feed();
  }

 private:
  bool open() {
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
    output_ = sink_->start();
    if (!output_) {
      delete sink_;
      sink_ = nullptr;
      return false;
    }
    // A new stream can lose its first milliseconds while the server fits it
    // in; silence goes there instead of the first tone.
    pending_ = QByteArray(sampleRate / 1000 * 2 * 30, '\0');
    return true;
  }

  void feed() {
    const qint64 room = std::min<qint64>(sink_->bytesFree(), pending_.size());
    if (room > 0) {
      const qint64 written = output_->write(pending_.constData(), room);
      if (written > 0) pending_.remove(0, written);
    }
    if (pending_.isEmpty())
      feeder_.stop();
    else if (!feeder_.isActive())
      feeder_.start();
  }

  bool triedOpen_ = false;
  QAudioSink* sink_ = nullptr;
  QIODevice* output_ = nullptr;  // the sink's, valid while it runs
  QByteArray pending_;
  QTimer feeder_{this};
};

Beeper::Beeper() = default;

Beeper::~Beeper() {
  if (!thread_) return;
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
