#include "mediastrip.h"

#include <QApplication>
#include <QAudioOutput>
#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

#include "mediaparts.h"

using media::SeekBar;
using media::StatusLine;

MediaStrip::MediaStrip(Layout layout, QWidget* parent) : QWidget(parent), layout_(layout) {
  const bool compact = layout == Layout::ControlsOnly;
  const int side = compact ? 22 : 26;
  setFocusPolicy(Qt::ClickFocus);
  setPalette(media::barPalette(palette()));
  setAutoFillBackground(true);

  playPause_ =
      media::transportButton(this, QStringLiteral("playPause"), media::Glyph::Play, tr("Play"), side);
  stop_ = media::transportButton(this, QStringLiteral("stop"), media::Glyph::Stop, tr("Stop"), side);
  seek_ = new SeekBar(this);
  seek_->setObjectName(QStringLiteral("seek"));
  seek_->setToolTip(tr("Position"));
  seek_->setRange(0, 0);
  // Arrow keys step by seconds, not by the milliseconds the bar counts in.
  seek_->setSingleStep(5000);
  seek_->setPageStep(30000);
  seek_->setFocusPolicy(Qt::StrongFocus);
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName(QStringLiteral("volume"));
  volume_->setRange(0, 100);
  volume_->setValue(50);
  volume_->setPageStep(10);
  volume_->setToolTip(tr("Volume"));
  volume_->setFocusPolicy(Qt::StrongFocus);
  volume_->setFixedWidth(compact ? 48 : 80);
  statusLine_ = new StatusLine(this);
  statusLine_->setObjectName(QStringLiteral("status"));
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("time"));
  time_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  trailing_ = new QWidget(this);
  trailing_->setFixedWidth(0);
  if (compact) {
    // Two short lines fit 46 pixels only in a smaller face.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    statusLine_->setFont(small);
    time_->setFont(small);
  }

  auto* controls = new QHBoxLayout;
  controls->setSpacing(2);
  controls->addWidget(playPause_);
  controls->addWidget(stop_);
  controls->addWidget(seek_, 1);
  auto* speaker = new QLabel(this);
  speaker->setPixmap(media::glyph(media::Glyph::Speaker, compact ? 14 : 18).pixmap(compact ? 14 : 18));
  speaker->setToolTip(tr("Volume"));
  controls->addWidget(speaker);
  controls->addWidget(volume_);
  controls->addWidget(trailing_);

  // What plays and how far, on one line.
  auto* info = new QHBoxLayout;
  info->setContentsMargins(3, 0, 3, 0);
  info->setSpacing(8);
  info->addWidget(statusLine_, 1);
  info->addWidget(time_);

  auto* lines = new QVBoxLayout(this);
  if (compact) {
    lines->setContentsMargins(2, 1, 2, 1);
    lines->setSpacing(0);
    lines->addLayout(info);
    lines->addLayout(controls);
  } else {
    // The picture runs to the edges; the controls keep a little room.
    lines->setContentsMargins(0, 0, 0, 2);
    lines->setSpacing(2);
    controls->setContentsMargins(2, 0, 2, 0);
    // Black where the picture will be; the real video surface comes with the player.
    video_ = new QWidget(this);
    video_->setObjectName(QStringLiteral("videoArea"));
    QPalette black = video_->palette();
    black.setColor(QPalette::Window, Qt::black);
    video_->setPalette(black);
    video_->setAutoFillBackground(true);
    video_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lines->addWidget(video_, 1);
    lines->addLayout(controls);
    lines->addLayout(info);
  }

  watchKeys();

  connect(playPause_, &QToolButton::clicked, this, [this] {
    if (state_ == Playing || state_ == Buffering || state_ == Transitioning)
      pause();
    else
      play();
  });
  connect(stop_, &QToolButton::clicked, this, &MediaStrip::stop);
  connect(seek_, &QSlider::actionTriggered, this, [this](int action) {
    // A drag seeks once, where it is let go.
    if (action == QAbstractSlider::SliderMove && seek_->isSliderDown()) return;
    seekTo(seek_->sliderPosition());
  });
  connect(seek_, &QSlider::sliderReleased, this, [this] { seekTo(seek_->value()); });
  connect(volume_, &QSlider::valueChanged, this, [this](int v) {
    if (audio_) audio_->setVolume(v / 100.0);
  });

  showTime(0);
  refresh();
}

MediaStrip::~MediaStrip() {
  // Players go first, while their outputs still exist, and tell this
  // half-destroyed strip nothing more. Nothing new may be made here: the
  // strip may be going down with its parent.
  if (player_) retired_.push_back({player_, surface_});
  for (const Retired& r : retired_) {
    r.player->disconnect(this);
    delete r.player;
    delete r.surface;
  }
  delete spare_;
}

void MediaStrip::watchKeys() {
  // Installing a filter twice keeps one, so this runs again for new children.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool MediaStrip::eventFilter(QObject* watched, QEvent* event) {
  // A key a control ignores travels on to its parents; count it once, at the
  // widget that has the focus.
  if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
    const auto* k = static_cast<QKeyEvent*>(event);
    emit keyDown(media::virtualKey(k->key()), media::shiftMask(k->modifiers()));
  }
  return QWidget::eventFilter(watched, event);
}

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
  player_->setAudioOutput(audio_);
  player_->setLoops(QMediaPlayer::Once);
  if (layout_ == Layout::VideoAbove) {
    // A surface whose player is gone comes back: making one costs a native
    // window, some 80 ms on X11.
    surface_ = spare_ ? spare_ : new QVideoWidget(this);
    spare_ = nullptr;
    surface_->setObjectName(QStringLiteral("videoArea"));
    surface_->setFocusPolicy(Qt::ClickFocus);
    QPalette black = surface_->palette();
    black.setColor(QPalette::Window, Qt::black);
    surface_->setPalette(black);
    surface_->setAutoFillBackground(true);
    surface_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    delete layout()->replaceWidget(video_, surface_);
    delete video_;  // a placeholder: a surface leaves with its player
    video_ = surface_;
    // The layout would show it only once the event loop runs again.
    surface_->show();
    player_->setVideoOutput(surface_);
    watchKeys();
  }

  connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaStrip::refresh);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::InvalidMedia) failed_ = true;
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
  const Retired r{player_, surface_};
  player_ = nullptr;
  audio_ = nullptr;
  r.player->disconnect(this);
  if (r.surface) {
    r.surface->setObjectName(QString());
    if (r.surface == video_) {
      // Black where the picture was until the next item comes.
      auto* blank = new QWidget(this);
      blank->setObjectName(QStringLiteral("videoArea"));
      QPalette black = blank->palette();
      black.setColor(QPalette::Window, Qt::black);
      blank->setPalette(black);
      blank->setAutoFillBackground(true);
      blank->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      delete layout()->replaceWidget(video_, blank);
      blank->show();
      video_ = blank;
      watchKeys();
    }
    r.surface->hide();
    surface_ = nullptr;
  }
  if (auto* out = r.player->audioOutput()) out->setMuted(true);
  if (r.player->playbackState() == QMediaPlayer::PlayingState && !failed_) r.player->pause();
  retired_.push_back(r);
  // Later, and never inside the player's own signal, which may be running now.
  QTimer::singleShot(100, this, [this, r] {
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

void MediaStrip::load() {
  newPlayer();
  failed_ = false;
  stopped_ = false;
  seek_->setRange(0, 0);
  player_->setSource(QUrl::fromLocalFile(QFileInfo(url_).absoluteFilePath()));
  player_->play();
  showTime(0);
  refresh();
}

void MediaStrip::setURL(const QString& path) {
  url_ = path;
  name_ = QFileInfo(path).fileName();
  if (path.isEmpty()) {
    hadItem_ = hadItem_ || player_;
    dropPlayer();
    failed_ = false;
    seek_->setRange(0, 0);
    showTime(0);
    refresh();
    return;
  }
  // A newly set item starts by itself, read afresh even when it is the same.
  hadItem_ = true;
  load();
}

QString MediaStrip::URL() const {
  return url_;
}

void MediaStrip::play() {
  if (url_.isEmpty()) return;
  if (!player_ || failed_) {
    // Try the item again: the file may have turned up since.
    load();
    return;
  }
  if (stopped_ || player_->mediaStatus() == QMediaPlayer::EndOfMedia) player_->setPosition(0);
  stopped_ = false;
  player_->play();
  refresh();
}

void MediaStrip::pause() {
  if (!player_ || failed_ || player_->playbackState() != QMediaPlayer::PlayingState) return;
  player_->pause();
  refresh();
}

void MediaStrip::stop() {
  if (!player_) return;
  const qint64 old = player_->position();
  if (failed_ || player_->mediaStatus() == QMediaPlayer::LoadingMedia) {
    // A pipeline still opening its item, or stuck on one it could not open,
    // hangs when stopped: let the player go; play reads the item afresh.
    dropPlayer();
    failed_ = false;
    seek_->setRange(0, 0);
    showTime(0);
  } else if (player_->mediaStatus() != QMediaPlayer::EndOfMedia) {
    // Paused at the start rather than stopped: stopping a pipeline that draws
    // video holds the window up, and play goes on from the start either way.
    stopped_ = true;
    player_->pause();
    if (player_->isSeekable()) player_->setPosition(0);
  } else {
    stopped_ = true;
  }
  if (old != 0) emit positionChanged(old / 1000.0, 0.0);
  refresh();
}

double MediaStrip::position() const {
  return player_ ? player_->position() / 1000.0 : 0.0;
}

double MediaStrip::duration() const {
  return player_ ? player_->duration() / 1000.0 : 0.0;
}

void MediaStrip::setTrailingSpace(int pixels) {
  trailing_->setFixedWidth(std::max(0, pixels));
}

void MediaStrip::seekTo(qint64 ms) {
  if (!player_ || failed_ || !player_->isSeekable()) return;
  const qint64 old = player_->position();
  if (ms == old) return;
  player_->setPosition(ms);
  showTime(ms);
  emit positionChanged(old / 1000.0, ms / 1000.0);
}

void MediaStrip::showTime(qint64 ms) {
  const qint64 total = player_ ? player_->duration() : 0;
  time_->setText(media::clock(ms) + QStringLiteral(" / ") + media::clock(total));
}

void MediaStrip::refresh() {
  int state = Undefined;
  QString status;
  if (url_.isEmpty()) {
    state = hadItem_ ? Stopped : Undefined;
    status = tr("Ready");
  } else if (!player_ || stopped_) {
    state = Stopped;
    status = tr("Stopped");
  } else if (failed_) {
    state = Ready;
    status = tr("Cannot play %1").arg(name_);
  } else {
    const auto media = player_->mediaStatus();
    switch (player_->playbackState()) {
      case QMediaPlayer::PlayingState:
        if (media == QMediaPlayer::LoadingMedia) {
          state = Transitioning;
          status = tr("Opening %1").arg(name_);
        } else if (media == QMediaPlayer::BufferingMedia || media == QMediaPlayer::StalledMedia) {
          state = Buffering;
          status = tr("Buffering %1").arg(name_);
        } else if (media == QMediaPlayer::EndOfMedia) {
          state = MediaEnded;
          status = tr("Finished %1").arg(name_);
        } else {
          state = Playing;
          status = tr("Playing %1").arg(name_);
        }
        break;
      case QMediaPlayer::PausedState:
        state = Paused;
        status = tr("Paused %1").arg(name_);
        break;
      case QMediaPlayer::StoppedState:
        if (media == QMediaPlayer::EndOfMedia) {
          state = MediaEnded;
          status = tr("Finished %1").arg(name_);
        } else if (media == QMediaPlayer::LoadingMedia) {
          state = Transitioning;
          status = tr("Opening %1").arg(name_);
        } else {
          state = Stopped;
          status = tr("Stopped");
        }
        break;
    }
  }

  if (state == MediaEnded || state == Stopped || failed_) {
    const QSignalBlocker quiet(seek_);
    seek_->setValue(state == MediaEnded ? seek_->maximum() : 0);
  }

  if (status != status_) {
    status_ = status;
    statusLine_->setText(status);
    emit statusChanged();
  }
  if (state != state_) {
    const bool running = state == Playing || state == Buffering || state == Transitioning;
    playPause_->setIcon(
        media::glyph(running ? media::Glyph::Pause : media::Glyph::Play, playPause_->iconSize().width()));
    playPause_->setToolTip(running ? tr("Pause") : tr("Play"));
    state_ = state;
    emit playStateChanged(state);
  }
}
