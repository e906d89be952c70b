// The media module's one entry point: the player thread and a video widget,
// behind the strip's framework-free Player.
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <cstring>

#include "mediaplayer.h"
#include "playerthread.h"

namespace media {
namespace {

// StoppedState leaves the switch by break, so it and a value outside the listed ones both read as
// Stopped.
Playback playbackOf(QMediaPlayer::PlaybackState s) {
  switch (s) {
    case QMediaPlayer::PlayingState:
      return Playback::Playing;
    case QMediaPlayer::PausedState:
      return Playback::Paused;
    case QMediaPlayer::StoppedState:
      break;
  }
  return Playback::Stopped;
}

// Two results steer the strip: Ended makes its next play() start from 0, and Invalid marks the
// item failed once it is no longer opening. NoMedia falls through to None.
Loading loadingOf(QMediaPlayer::MediaStatus s) {
  switch (s) {
    case QMediaPlayer::LoadingMedia:
      return Loading::Loading;
    case QMediaPlayer::LoadedMedia:
      return Loading::Loaded;
    case QMediaPlayer::BufferingMedia:
      return Loading::Buffering;
    case QMediaPlayer::StalledMedia:
      return Loading::Stalled;
    case QMediaPlayer::BufferedMedia:
      return Loading::Buffered;
    case QMediaPlayer::EndOfMedia:
      return Loading::Ended;
    case QMediaPlayer::InvalidMedia:
      return Loading::Invalid;
    case QMediaPlayer::NoMedia:
      break;
  }
  return Loading::None;
}

class ModulePlayer final : public Player {
 public:
  ModulePlayer(QObject* owner, std::function<void()> changed) : thread_(new PlayerThread(owner)) {
    // thread_ is sender and context at once: the callback runs in the thread that object belongs
    // to, and the connection ends with it, so nothing is called after the player is deleted.
    QObject::connect(thread_, &PlayerThread::changed, thread_, std::move(changed));
  }
  // The player goes before the surface its frames go to, which its owner
  // deletes later.
  ~ModulePlayer() override { delete thread_; }

  void setSource(const QUrl& url) override { thread_->setSource(url); }
  void play() override { thread_->play(); }
  void pause() override { thread_->pause(); }
  void setPosition(qint64 ms) override { thread_->setPosition(ms); }
  void setVolume(float volume) override { thread_->setVolume(volume); }
  void setMuted(bool muted) override { thread_->setMuted(muted); }
  void setPlaybackRate(double rate) override { thread_->setPlaybackRate(rate); }

  PlayerReport report() const override {
    // One copy of the state fills the report, so its fields belong together; only ready is asked
    // for separately.
    const PlayerThread::State s = thread_->state();
    return {.opening = s.opening,
            .playback = playbackOf(s.playback),
            .loading = loadingOf(s.media),
            .error = s.error != QMediaPlayer::NoError,
            .position = s.position,
            .duration = s.duration,
            .seekable = s.seekable,
            .hasVideo = s.hasVideo,
            .ready = thread_->ready()};
  }

  QWidget* makeSurface(QWidget* parent) override {
    surface_ = new QVideoWidget(parent);
    // The sink belongs to the widget, and the player's frames reach the picture through it.
    thread_->setShownSink(surface_->videoSink());
    return surface_;
  }

  void setSubtitleText(const QString& line) override {
    // Without a surface the line is dropped here; the strip keeps its own copy and hands it over
    // again once the surface is made.
    if (!surface_) return;
    QVideoSink* sink = surface_->videoSink();
    sink->setSubtitleText(line);
    // The picture draws the line only with a frame it has not drawn yet: a
    // paused picture gets a copy of the one it shows.
    QVideoFrame shown = sink->videoFrame();
    // With no frame yet, or one that cannot be mapped, the line is already on the sink and waits
    // for the next frame.
    if (!shown.isValid() || !shown.map(QVideoFrame::ReadOnly)) return;
    QVideoFrame copy(shown.surfaceFormat());
    const bool copied = copy.map(QVideoFrame::WriteOnly);
    if (copied) {
      // The two frames may map planes of different sizes, and the smaller bounds the copy: with
      // 4096 and 3840 bytes, 3840 are copied.
      for (int i = 0; i < shown.planeCount(); ++i)
        std::memcpy(copy.bits(i), shown.bits(i),
                    static_cast<std::size_t>(std::min(copy.mappedBytes(i), shown.mappedBytes(i))));
      copy.unmap();
    }
    // Reached also when mapping the copy failed, so the shown frame never stays mapped.
    shown.unmap();
    if (copied) sink->setVideoFrame(copy);
  }

 private:
  // A plain pointer to a child of the owner: the Player has to be deleted before the owner deletes
  // its children, as the strip's destructor does.
  PlayerThread* thread_;
  QPointer<QVideoWidget> surface_;  // its owner may delete it first
};

}  // namespace
}  // namespace media

// C linkage keeps the exported name unmangled, so it has to match kMakePlayerSymbol letter for
// letter.
extern "C" Q_DECL_EXPORT media::Player* trainingsuite_make_player(int interface, QObject* owner,
                                                                  std::function<void()> changed) {
  if (interface != media::kInterface) return nullptr;
  // The caller owns the result; the strip holds it in a unique_ptr.
  return new media::ModulePlayer(owner, std::move(changed));
}
