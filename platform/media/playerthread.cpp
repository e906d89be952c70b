#include "playerthread.h"

#include <QAudioOutput>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTimer>
#include <QVideoSink>

#include <malloc.h>

namespace media {

namespace {

// Asks glibc for what the streaming threads' heaps freed (see kTrimMs); the
// call is glibc's own, elsewhere the C library keeps its heap as it likes.
void trimHeap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

// What a playback thread knows of its owner. An owner that gives the thread
// up (stuck, or at its end) clears it, so a thread that comes back later
// reports to no one.
struct PlayerThread::Link {
  QMutex mutex;
  PlayerThread* owner = nullptr;
  std::atomic<int> answered{0};  // the last watchdog call the thread answered

  // Runs f with the owner while there is one, holding it there.
  template <class F>
  void toOwner(F f) {
    QMutexLocker lock(&mutex);
    if (owner) f(*owner);
  }
};

// The playback thread's own object: jobs run in its name there.
class PlayerThread::Playback : public QObject {
 public:
  explicit Playback(std::shared_ptr<Link> l) : link(std::move(l)) {}
  ~Playback() override;
  std::shared_ptr<Link> link;
  PlayerDriver* driver = nullptr;  // made at the first job
};

// Lives on the playback thread and alone touches the player there.
class PlayerDriver : public QObject {
 public:
  PlayerDriver(std::shared_ptr<PlayerThread::Link> link, int slowMs) : link_(std::move(link)) {
    player_ = new QMediaPlayer(this);
    player_->setObjectName(QStringLiteral("player"));
    audio_ = new QAudioOutput(player_);
    player_->setAudioOutput(audio_);
    player_->setLoops(QMediaPlayer::Once);
    sink_ = new QVideoSink(this);
    player_->setVideoOutput(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& f) { link_->toOwner([&](PlayerThread& o) { o.showFrame(f); }); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &PlayerDriver::statusChanged);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
      if (e != QMediaPlayer::NoError && !ending_) later(true);
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &PlayerDriver::publish);
    connect(player_, &QMediaPlayer::positionChanged, this, &PlayerDriver::publish);
    connect(player_, &QMediaPlayer::durationChanged, this, &PlayerDriver::publish);
    connect(player_, &QMediaPlayer::seekableChanged, this, &PlayerDriver::publish);
    connect(player_, &QMediaPlayer::hasVideoChanged, this, &PlayerDriver::publish);
    // An item that neither opens nor fails must not hold back the next one.
    slow_.setSingleShot(true);
    slow_.setInterval(slowMs);
    connect(&slow_, &QTimer::timeout, this, &PlayerDriver::overdue);
    trim_.setSingleShot(true);
    trim_.setInterval(kTrimMs);
    connect(&trim_, &QTimer::timeout, this, &trimHeap);
    link_->toOwner([](PlayerThread& o) { o.madeReady(); });
  }

  // The owner posted a new wish; only the latest counts.
  void wantSource() {
    std::optional<QUrl> url;
    link_->toOwner([&](PlayerThread& o) {
      QMutexLocker lock(&o.mutex_);
      url.swap(o.wanted_);
      o.wantPosted_ = false;
    });
    if (!url) return;
    wantPlaying_ = !url->isEmpty();
    seek_.reset();
    if (opening_) {
      next_ = *url;  // opened once the one opening now is done with
      publish();
      return;
    }
    open(*url);
  }

  void play() {
    wantPlaying_ = true;
    if (ready()) player_->play();
  }
  void pause() {
    wantPlaying_ = false;
    if (ready()) player_->pause();
  }
  void setPosition(qint64 ms) {
    if (ready())
      player_->setPosition(ms);
    else
      seek_ = ms;
    publish();
  }
  void setVolume(float v) {
    audio_->setVolume(v);
    publish();
  }
  void setMuted(bool m) {
    audio_->setMuted(m);
    publish();
  }
  void setPlaybackRate(double r) {
    rate_ = r;
    if (ready()) player_->setPlaybackRate(r);
    publish();
  }

  QMediaPlayer& player() { return *player_; }

 private:
  // Each item's pipeline frees what the one before held, in the heaps of
  // streaming threads that are gone; glibc keeps it unless asked. Once the
  // items have settled it goes back to the system.
  static constexpr int kTrimMs = 1000;

  // Open, and not failed: the player may be driven.
  bool ready() const { return !opening_ && !current_.isEmpty() && !failed_; }

  // By value: the caller may pass next_, which is cleared here first.
  void open(QUrl url) {
    next_.reset();
    ++given_;
    ending_ = false;
    if (url.isEmpty()) {
      current_ = url;
      failed_ = false;
      late_ = false;
      player_->setSource(QUrl());
      publish();
      return;
    }
    if (url == current_ && !failed_) {
      // The same item again starts it afresh; the player ignores a source it has.
      player_->setPosition(0);
      if (wantPlaying_) player_->play();
      publish();
      return;
    }
    current_ = url;
    failed_ = false;
    late_ = false;
    restarted_ = false;
    opening_ = true;
    slow_.start();
    // The pipeline of the item before is ended before the next source is
    // set, and what it reports on its way out counts for nothing: an error
    // a failed one posts late would be taken for the next item's, which then
    // never plays. The same for a failed item read afresh (the file may have
    // turned up since).
    if (!player_->source().isEmpty())
      endThenGive();
    else
      give(url);
  }

  void endThenGive() {
    const int token = given_;
    ending_ = true;
    player_->setSource(QUrl());
    // After whatever the ended pipeline has posted is delivered.
    QMetaObject::invokeMethod(
        this,
        [this, token] {
          if (token != given_) return;
          ending_ = false;
          if (next_) {  // wished for meanwhile: the ended item is not opened at all
            opening_ = false;
            slow_.stop();
            return open(*next_);
          }
          give(current_);
        },
        Qt::QueuedConnection);
    publish();
  }

  // Not played yet: play() while the pipeline still adds its decoders races them.
  void give(const QUrl& url) {
    link_->toOwner([](PlayerThread& o) { ++o.opened_; });
    sawLoading_ = false;
    player_->setSource(url);
    publish();
  }

  // Leaving an item, the player first reports the old one loaded (stopped);
  // the new one is open only once it has been seen loading.
  void statusChanged(QMediaPlayer::MediaStatus s) {
    if (ending_) return;
    if (s == QMediaPlayer::EndOfMedia && !opening_ && !late_ && !restarted_ && player_->position() == 0 &&
        player_->duration() > 0) {
      // Now and then the framework ends an item the moment it starts, with
      // nothing of it played (seen after a cut file): it is opened once
      // more, after this signal (see later()).
      restarted_ = true;
      opening_ = true;
      ending_ = true;  // what it reports meanwhile is of the end just seen
      slow_.start();
      const int token = ++given_;
      QMetaObject::invokeMethod(
          this,
          [this, token] {
            if (token == given_) endThenGive();
          },
          Qt::QueuedConnection);
      return publish();
    }
    if (s == QMediaPlayer::LoadingMedia) sawLoading_ = true;
    if (s == QMediaPlayer::InvalidMedia)
      later(true);
    else if ((opening_ || late_) && sawLoading_ && s != QMediaPlayer::LoadingMedia &&
             s != QMediaPlayer::NoMedia)
      later(false);
    publish();
  }

  // Never inside the player's own signal, which is still at work on its
  // state: a new source given there frees what it goes on to use.
  void later(bool failed) {
    if (failed) {
      failed_ = true;
      late_ = false;
    }
    QMetaObject::invokeMethod(
        this, [this] { opened(false); }, Qt::QueuedConnection);
  }

  // Slow to open is not failed: a busy machine can take that long. A newer
  // wish goes ahead; without one the item is reported failed for now, and
  // plays as wished should it open after all.
  void overdue() {
    if (!opening_) return;
    opening_ = false;
    if (next_) return open(*next_);
    failed_ = true;
    late_ = true;
    publish();
  }

  // The item opening now is open, or will not open.
  void opened(bool failed) {
    if (failed) failed_ = true;
    if (late_) {
      // It opened after all.
      late_ = false;
      failed_ = false;
      opening_ = true;
    }
    if (!opening_) return publish();
    opening_ = false;
    slow_.stop();
    if (next_) return open(*next_);  // replaced while it opened: never played
    trim_.start();
    if (!failed_) {
      // The pipeline forgets a rate or a position given before it plays or
      // pauses the item.
      if (wantPlaying_)
        player_->play();
      else
        player_->pause();
      if (rate_ != 1.0) player_->setPlaybackRate(rate_);
      if (seek_) player_->setPosition(*seek_);
      seek_.reset();
    }
    publish();
  }

  void publish() {
    PlayerThread::State s;
    s.volume = audio_->volume();
    s.muted = audio_->isMuted();
    s.rate = player_->playbackRate();
    s.playsOnce = player_->loops() == QMediaPlayer::Once;
    s.source = next_ ? *next_ : current_;
    s.opening = opening_ || next_.has_value();
    if (!next_) {
      s.playback = player_->playbackState();
      s.media = player_->mediaStatus();
      s.error = failed_ && player_->error() == QMediaPlayer::NoError ? QMediaPlayer::ResourceError
                                                                     : player_->error();
      s.position = seek_ ? *seek_ : player_->position();
      s.duration = player_->duration();
      s.seekable = player_->isSeekable();
      s.hasVideo = player_->hasVideo();
      if (opening_) {
        // Until it is open the player's own state is the last item's.
        s.playback = wantPlaying_ ? QMediaPlayer::PlayingState : QMediaPlayer::PausedState;
        s.media = QMediaPlayer::LoadingMedia;
        s.error = QMediaPlayer::NoError;
      }
    } else {
      s.playback = wantPlaying_ ? QMediaPlayer::PlayingState : QMediaPlayer::PausedState;
      s.media = QMediaPlayer::LoadingMedia;
    }
    link_->toOwner([&](PlayerThread& o) { o.publish(s); });
  }

  std::shared_ptr<PlayerThread::Link> link_;
  QMediaPlayer* player_;
  QAudioOutput* audio_;
  QVideoSink* sink_;
  QTimer slow_;
  QTimer trim_;
  QUrl current_;                // the source the player has
  std::optional<QUrl> next_;    // wished for while current_ opened
  std::optional<qint64> seek_;  // a position asked for before current_ opened
  bool opening_ = false;
  bool sawLoading_ = false;
  bool failed_ = false;
  bool late_ = false;       // reported failed for being slow, and may still open
  bool ending_ = false;     // the pipeline before is ending before current_ is given
  bool restarted_ = false;  // current_ ended as it started and was opened again
  int given_ = 0;           // counts the sources opened, so a late give() knows it is stale
  bool wantPlaying_ = false;
  double rate_ = 1.0;
};

PlayerThread::Playback::~Playback() {
  delete driver;
}

PlayerThread::PlayerThread(QObject* parent, int stuckMs, int slowMs)
    : QObject(parent), stuckMs_(stuckMs), slowMs_(slowMs) {
  start();
  watchdog_.setInterval(kWatchMs);
  connect(&watchdog_, &QTimer::timeout, this, &PlayerThread::watch);
  watchdog_.start();
}

PlayerThread::~PlayerThread() {
  // The player goes down on its own thread, waited for a while at most: a
  // thread stuck inside the media framework is left to the end of the
  // process rather than holding the program open.
  if (!giveUp(kExitWaitMs)) qWarning("The media player did not stop; it is left as it is.");
}

void PlayerThread::start() {
  link_ = std::make_shared<Link>();
  link_->owner = this;
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("playback"));
  playback_ = new Playback(link_);
  playback_->moveToThread(thread_);
  thread_->start();
  asked_ = 0;
  QMutexLocker lock(&mutex_);
  wantPosted_ = false;  // a wish posted to a thread given up is asked again
}

// Detaches the thread and has it end; true if it ended within waitMs. Either
// way what is left of it goes once it is done.
bool PlayerThread::giveUp(int waitMs) {
  {
    QMutexLocker lock(&link_->mutex);
    link_->owner = nullptr;
  }
  QThread* thread = thread_;
  Playback* playback = playback_;
  QMetaObject::invokeMethod(playback, [playback] {
    delete std::exchange(playback->driver, nullptr);
    QThread::currentThread()->quit();
  });
  if (thread->wait(QDeadlineTimer(waitMs))) {
    delete playback;
    delete thread;
    return true;
  }
  // Done with it once the media framework lets it go, if ever.
  connect(thread, &QThread::finished, thread, [thread, playback] {
    delete playback;
    thread->deleteLater();
  });
  return false;
}

// Every little while the playback thread is asked to answer; one that has
// not answered for a long time is stuck for good inside the media framework
// (its streaming threads can deadlock with the thread that drives it), and
// a new player takes the item over, as the user last asked for it.
void PlayerThread::watch() {
  // The framework's start can wait on a hung sound server as long as that
  // hangs, and a new thread would only wait on the same start.
  if (!ready_.load()) {
    silent_.start();
    return;
  }
  if (link_->answered.load() >= asked_) {
    silent_.start();
    QMetaObject::invokeMethod(playback_, [link = link_, n = ++asked_] { link->answered = n; });
    return;
  }
  if (silent_.elapsed() < stuckMs_) return;
  ++replaced_;
  giveUp(0);
  start();
  post([volume = volume_, muted = muted_, rate = rate_](PlayerDriver& d) {
    d.setVolume(volume);
    d.setMuted(muted);
    d.setPlaybackRate(rate);
  });
  const bool playing = playing_;
  setSource(state().source);
  if (!playing) pause();
}

void PlayerThread::runOnPlaybackThread(std::function<void()> job) {
  QMetaObject::invokeMethod(playback_, std::move(job));
}

void PlayerThread::runWithPlayer(std::function<void(QMediaPlayer&)> job) {
  post([job = std::move(job)](PlayerDriver& d) { job(d.player()); });
}

namespace {

QMutex startHoldMutex;
std::function<void()> startHold;

void holdStart() {
  std::function<void()> hold;
  {
    QMutexLocker lock(&startHoldMutex);
    hold = startHold;
  }
  if (hold) hold();
}

}  // namespace

void PlayerThread::setStartHold(std::function<void()> hold) {
  QMutexLocker lock(&startHoldMutex);
  startHold = std::move(hold);
}

void PlayerThread::post(std::function<void(PlayerDriver&)> job) {
  QMetaObject::invokeMethod(playback_, [p = playback_, slowMs = slowMs_, job = std::move(job)] {
    // Made on the playback thread, at the first wish.
    if (!p->driver) {
      holdStart();
      p->driver = new PlayerDriver(p->link, slowMs);
    }
    job(*p->driver);
  });
}

void PlayerThread::setShownSink(QVideoSink* sink) {
  QMutexLocker lock(&mutex_);
  shown_ = sink;
}

void PlayerThread::setSource(const QUrl& url) {
  {
    QMutexLocker lock(&mutex_);
    const State settings = state_;
    state_ = State{};
    state_.volume = settings.volume;
    state_.muted = settings.muted;
    state_.rate = settings.rate;
    state_.playsOnce = settings.playsOnce;
    state_.source = url;
    state_.opening = !url.isEmpty();
    state_.playback = url.isEmpty() ? QMediaPlayer::StoppedState : QMediaPlayer::PlayingState;
    state_.media = url.isEmpty() ? QMediaPlayer::NoMedia : QMediaPlayer::LoadingMedia;
    wanted_ = url;
    frame_ = QVideoFrame();
  }
  // The last item's picture goes at once.
  if (shown_) shown_->setVideoFrame(QVideoFrame());
  playing_ = !url.isEmpty();
  if (!wantPosted_.exchange(true)) post([](PlayerDriver& d) { d.wantSource(); });
  emit changed();
}

void PlayerThread::play() {
  playing_ = true;
  post([](PlayerDriver& d) { d.play(); });
}

void PlayerThread::pause() {
  playing_ = false;
  post([](PlayerDriver& d) { d.pause(); });
}

void PlayerThread::setPosition(qint64 ms) {
  {
    QMutexLocker lock(&mutex_);
    state_.position = ms;
  }
  post([ms](PlayerDriver& d) { d.setPosition(ms); });
}

void PlayerThread::setVolume(float volume) {
  volume_ = volume;
  post([volume](PlayerDriver& d) { d.setVolume(volume); });
}

void PlayerThread::setMuted(bool muted) {
  muted_ = muted;
  post([muted](PlayerDriver& d) { d.setMuted(muted); });
}

void PlayerThread::setPlaybackRate(double rate) {
  rate_ = rate;
  post([rate](PlayerDriver& d) { d.setPlaybackRate(rate); });
}

PlayerThread::State PlayerThread::state() const {
  QMutexLocker lock(&mutex_);
  return state_;
}

// On the playback thread, once: the owner's thread may make its surface now.
void PlayerThread::madeReady() {
  if (ready_.exchange(true)) return;
  if (!statePosted_.exchange(true))
    QMetaObject::invokeMethod(this, [this] {
      statePosted_ = false;
      emit changed();
    });
}

// On the playback thread: the state is the latest wish's only.
void PlayerThread::publish(const State& s) {
  {
    QMutexLocker lock(&mutex_);
    if (s.source != state_.source) return;
    state_ = s;
  }
  if (!statePosted_.exchange(true))
    QMetaObject::invokeMethod(this, [this] {
      statePosted_ = false;
      emit changed();
    });
}

// On the playback thread: only the newest frame is handed over.
void PlayerThread::showFrame(const QVideoFrame& f) {
  {
    QMutexLocker lock(&mutex_);
    frame_ = f;
  }
  if (!framePosted_.exchange(true))
    QMetaObject::invokeMethod(this, [this] {
      framePosted_ = false;
      QVideoFrame f;
      QVideoSink* shown;
      {
        QMutexLocker lock(&mutex_);
        f = std::exchange(frame_, QVideoFrame());
        shown = shown_;
      }
      if (shown && f.isValid()) shown->setVideoFrame(f);
    });
}

}  // namespace media
