// Tones through the system's Beep, which sounds the tone and returns only at
// its end: it runs on a thread of its own, so neither the user-interface
// thread nor the program's end waits for a tone.
#include <windows.h>

#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <vector>

#include "tone.h"

namespace tone {

namespace {
constexpr int kEndWaitMs = 2000;
}

// Lives in the tone thread; tones asked for while one sounds follow in order.
class ToneWorker : public QObject {
 public:
  void play(int frequencyHz, int durationMs) {
    Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs));
  }
};

Beeper::Beeper() = default;

Beeper::~Beeper() {
  if (!thread_) return;
  // Tones still queued are dropped; the one sounding ends within its length.
  thread_->quit();
  if (!thread_->wait(QDeadlineTimer(kEndWaitMs))) {
    // A tone longer than the wait: the thread is left to the process's end
    // rather than the program kept open.
    static auto* abandoned = new std::vector<QThread*>;
    abandoned->push_back(thread_.release());
  }
}

void Beeper::beep(int frequencyHz, int durationMs) {
  // Beep's own range; outside it the system makes no sound either.
  if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0) return;
  if (!thread_) {
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("tones"));
    worker_ = new ToneWorker;
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
  }
  QMetaObject::invokeMethod(
      worker_, [w = worker_, frequencyHz, durationMs] { w->play(frequencyHz, durationMs); },
      Qt::QueuedConnection);
}

}  // namespace tone
