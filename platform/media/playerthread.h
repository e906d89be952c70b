#pragma once
// One media player for every item, on a thread of its own.
//
// Qt's GStreamer player makes the thread that drives it wait on its streaming
// threads: a new source or a stop waits up to 300 ms for a video frame that
// the same thread must hand over, up to a second on an item still opening,
// and a play() racing the pipeline that is still adding its decoders can
// deadlock for good. So the player, its audio output and the sink its frames
// go to live on a thread of their own, and the user-interface thread only
// posts wishes and reads a copy of the state: it never waits on the player.
//
// The driving thread also keeps the player clear of those races: a source is
// played only once it has opened (paused), and a new source that comes while
// one is still opening replaces it without the first being played at all;
// only the last of a burst of sources is opened. Frames go to the shown sink
// (a QVideoWidget's, on the user-interface thread), the latest one only.
//
// Should the media framework deadlock all the same, the thread stops
// answering: it is given up, and a new thread and player take over the item
// last asked for, with the settings last given. The end never waits long
// for a thread either.
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QVideoSink;

namespace media {

class PlayerDriver;

class PlayerThread : public QObject {
  Q_OBJECT
 public:
  // What the player last reported, for the item last asked for.
  struct State {
    QUrl source;  // the item this state is about; empty before any
    QMediaPlayer::PlaybackState playback = QMediaPlayer::StoppedState;
    QMediaPlayer::MediaStatus media = QMediaPlayer::NoMedia;
    QMediaPlayer::Error error = QMediaPlayer::NoError;
    qint64 position = 0;  // ms
    qint64 duration = 0;  // ms, 0 while unknown
    bool seekable = false;
    bool hasVideo = false;
    bool opening = false;  // asked for and not yet open or failed
    // The settings the player holds now.
    float volume = 1;
    bool muted = false;
    double rate = 1;
    bool playsOnce = true;
  };

  // stuckMs: how long the playback thread may go without answering before
  // it is given up. slowMs: how long an item may take to open before a newer
  // wish goes ahead of it, or it is reported failed until it opens after all.
  explicit PlayerThread(QObject* parent = nullptr, int stuckMs = 4000, int slowMs = 5000);
  ~PlayerThread() override;

  // Frames of video go to this sink, which lives on this object's thread.
  void setShownSink(QVideoSink* sink);

  // The item to play; it starts once open. An empty URL stops and clears.
  void setSource(const QUrl& url);
  void play();
  void pause();
  void setPosition(qint64 ms);
  void setVolume(float volume);
  void setMuted(bool muted);
  void setPlaybackRate(double rate);

  State state() const;
  // The player has been made on its thread: the media framework is up, and
  // objects of it (a video widget) can be made here without waiting on its
  // start, which waits on the sound server for as long as that one hangs.
  bool ready() const { return ready_.load(); }

  // How many items the player was really given to open.
  int opened() const { return opened_.load(); }
  // How many playback threads were given up as stuck.
  int replaced() const { return replaced_; }
  // Runs job on the playback thread as its next work: tests hold the
  // thread with it, as a deadlock in the media framework would.
  void runOnPlaybackThread(std::function<void()> job);
  // Runs job with the player itself, as the playback thread's next work:
  // tests play the media framework's part with it (a late report).
  void runWithPlayer(std::function<void(QMediaPlayer&)> job);
  // Runs on every playback thread just before its player is made: tests
  // hold the start there, as a hung sound server holds the framework's.
  static void setStartHold(std::function<void()> hold);

 signals:
  // state() moved on; posted, so several changes may come as one.
  void changed();

 private:
  friend class PlayerDriver;
  struct Link;
  class Playback;
  static constexpr int kWatchMs = 500;
  static constexpr int kExitWaitMs = 2000;

  void start();
  bool giveUp(int waitMs);
  void watch();
  void post(std::function<void(PlayerDriver&)> job);
  void publish(const State& s);
  void showFrame(const QVideoFrame& f);
  void madeReady();

  // A thread given up is not waited for, and its objects go when it ends.
  QThread* thread_ = nullptr;
  Playback* playback_ = nullptr;  // lives on thread_: jobs run there
  std::shared_ptr<Link> link_;
  QTimer watchdog_;
  QElapsedTimer silent_;  // since the last call the thread has to answer
  int asked_ = 0;
  int stuckMs_;
  int slowMs_;
  int replaced_ = 0;
  // The wishes last given, for a player that takes over.
  float volume_ = 1;
  bool muted_ = false;
  double rate_ = 1;
  bool playing_ = false;
  mutable QMutex mutex_;
  State state_;
  QVideoFrame frame_;
  QVideoSink* shown_ = nullptr;
  std::atomic<bool> statePosted_{false};
  std::atomic<bool> framePosted_{false};
  std::atomic<int> opened_{0};
  std::atomic<bool> ready_{false};
  // The source wished for last, read by the driver when it gets to it, so a
  // burst of wishes costs it one opening.
  std::optional<QUrl> wanted_;
  std::atomic<bool> wantPosted_{false};
};

}  // namespace media
