// The strip's player pool: a player and video surface for each item.
#include <QAudioOutput>
#include <QLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QTimer>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

#include "mediaparts.h"
#include "mediastrip.h"

// Qt's GStreamer player holds the caller up when it leaves an item: asked for
// a new source or to stop while its pipeline still opens an item, or is stuck
// on one it could not open, it waits a full second for a state change that
// does not come; taking down a pipeline that is drawing video waits 300 ms for
// the frame in flight. So every item gets a player (and a video surface) of
// its own, a few milliseconds once the first is made, and the player of the
// item before is silenced, paused and only deleted once its frames are done.
void MediaStrip::newPlayer() {
  dropPlayer();
  player_ = new QMediaPlayer(this);
  player_->setObjectName(QStringLiteral("player"));
  audio_ = new QAudioOutput(player_);
  audio_->setVolume(volume_->value() / 100.0);
  audio_->setMuted(muted_);
  player_->setAudioOutput(audio_);
  player_->setLoops(QMediaPlayer::Once);
  if (layout_ == Layout::VideoAbove) {
    // A surface whose player is gone comes back: making one costs a native
    // window, some 80 ms on X11.
    surface_ = media::blackArea(spare_ ? spare_ : new QVideoWidget(this));
    spare_ = nullptr;
    surface_->setObjectName(QStringLiteral("videoArea"));
    surface_->setFocusPolicy(Qt::ClickFocus);
    delete layout()->replaceWidget(video_, surface_);
    delete video_;  // a placeholder: a surface leaves with its player
    video_ = surface_;
    // The layout would show it only once the event loop runs again.
    surface_->show();
    player_->setVideoOutput(surface_);
    watchKeys();
    emit videoSurfaceChanged(surface_);
  }

  connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaStrip::refresh);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::InvalidMedia) failed_ = true;
    // The pipeline forgets a rate given before it has the item open.
    if ((s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) &&
        player_->playbackRate() != rate_)
      player_->setPlaybackRate(rate_);
    if ((s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) && pendingSeekMs_ >= 0 &&
        player_->isSeekable()) {
      const qint64 to = std::min<qint64>(pendingSeekMs_, std::max<qint64>(player_->duration(), 0));
      pendingSeekMs_ = -1;
      seekTo(to);
    }
    refresh();
  });
  connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
    if (e == QMediaPlayer::NoError) return;
    failed_ = true;
    refresh();
  });
  connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
    seek_->setRange(0, static_cast<int>(std::min<qint64>(ms, INT_MAX)));
    showTime(player_->position());
  });
  connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
    if (!seek_->isSliderDown()) {
      const QSignalBlocker quiet(seek_);
      seek_->setValue(static_cast<int>(std::min<qint64>(ms, INT_MAX)));
    }
    showTime(ms);
  });
}

void MediaStrip::dropPlayer() {
  if (!player_) return;
  // The next item shows in the strip; its surface is another window.
  setVideoFullScreen(false);
  const Retired r{player_, surface_};
  player_ = nullptr;
  audio_ = nullptr;
  r.player->disconnect(this);
  if (r.surface) {
    r.surface->setObjectName(QString());
    if (r.surface == video_) {
      // Black where the picture was until the next item comes.
      auto* blank = media::blackArea(new QWidget(this));
      blank->setObjectName(QStringLiteral("videoArea"));
      delete layout()->replaceWidget(video_, blank);
      blank->show();
      video_ = blank;
      watchKeys();
    }
    r.surface->hide();
    surface_ = nullptr;
    emit videoSurfaceChanged(nullptr);
  }
  if (auto* out = r.player->audioOutput()) out->setMuted(true);
  if (r.player->playbackState() == QMediaPlayer::PlayingState && !failed_) r.player->pause();
  retired_.push_back(r);
  // Later, and never inside the player's own signal, which may be running now.
  QTimer::singleShot(retireDelayMs, this, [this, r] {
    const auto it = std::find_if(retired_.begin(), retired_.end(),
                                 [&](const Retired& x) { return x.player == r.player; });
    if (it == retired_.end()) return;
    retired_.erase(it);
    delete r.player;
    if (r.surface && !spare_)
      spare_ = r.surface;
    else
      delete r.surface;
  });
}
