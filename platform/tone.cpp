// The tone thread both systems share: a queue of tones and a plain thread
// that sounds them in order. A plain thread, not a QThread: one left
// sounding at the program's end must not come back into Qt's thread
// machinery while the process winds down.
#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "tone.h"

namespace tone {

struct Beeper::Queue {
  std::mutex m;
  std::condition_variable wake, ended;
  std::deque<std::pair<int, int>> tones;  // frequency, duration
  bool stopping = false;
  bool sounding = false;  // in the output's play, which may not return soon
  bool done = false;      // the output closed, the thread about to end

  // The thread's whole life: the output is made, used and closed here only.
  void run(QByteArray clientName) {
    {
      ToneOutput output(std::move(clientName));
      std::unique_lock lock(m);
      for (;;) {
        wake.wait(lock, [&] { return stopping || !tones.empty(); });
        if (stopping) break;
        const auto [hz, ms] = tones.front();
        tones.pop_front();
        sounding = true;
        lock.unlock();
        output.play(hz, ms);
        lock.lock();
        sounding = false;
      }
    }
    std::lock_guard lock(m);
    done = true;
    ended.notify_all();
  }
};

Beeper::Beeper() = default;

Beeper::~Beeper() {
  if (!queue_) return;
  std::unique_lock lock(queue_->m);
  queue_->stopping = true;
  queue_->tones.clear();
  queue_->wake.notify_all();
  // An idle thread only closes its output, which is waited for, briefly. One
  // sounding a tone is not: it holds the queue and ends after that tone,
  // which a stalled sound server may never let it finish.
  queue_->ended.wait_for(lock, std::chrono::milliseconds(250),
                         [&] { return queue_->done || queue_->sounding; });
}

void Beeper::beep(int frequencyHz, int durationMs) {
  // Beep's own range; outside it the system makes no sound either.
  if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0) return;
  if (!queue_) {
    queue_ = std::make_shared<Queue>();
    // Read here, on the application's thread: the tone thread touches no Qt state.
    std::thread([q = queue_, name = QCoreApplication::applicationName().toUtf8()]() mutable {
      q->run(std::move(name));
    }).detach();
  }
  {
    std::lock_guard lock(queue_->m);
    queue_->tones.emplace_back(frequencyHz, durationMs);
  }
  queue_->wake.notify_one();
}

}  // namespace tone
