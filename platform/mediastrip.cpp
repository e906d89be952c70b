#include "mediastrip.h"

#include <QActionGroup>
#include <QApplication>
#include <QAudioOutput>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

#include "mediaparts.h"
#include "virtualkeys.h"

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
  // Its own arrow keys step as far as Up and Down do anywhere in the strip.
  volume_->setSingleStep(5);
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
  speaker_ = new QLabel(this);
  speaker_->setObjectName(QStringLiteral("speaker"));
  controls->addWidget(speaker_);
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

  setMuted(false);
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
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // The player's keys beat a shortcut of the host window on the same key.
      if (watched == QApplication::focusWidget() && ownsKey(watched, static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress:
      // A key a control ignores travels on to its parents; count it once, at
      // the widget that has the focus.
      if (watched == QApplication::focusWidget()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool own = ownsKey(watched, k);
        const QPointer<MediaStrip> alive(this);
        emit keyDown(vkeys::virtualKey(k->key(), k->modifiers()), vkeys::shiftMask(k->modifiers()));
        // The host may have done anything on the notification, even closed us.
        if (!alive) return own;
        if (own) {
          playerKey(k);
          return true;
        }
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (inVideo(watched) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setVideoFullScreen(!fullScreen_);
        return true;  // not again at the parent the event travels on to
      }
      break;
    case QEvent::ContextMenu:
      if (inVideo(watched)) {
        showSpeedMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      break;
    case QEvent::Close:
      // The window manager closing the full-screen video puts it back instead
      // of leaving it hidden outside the strip.
      if (fullScreen_ && watched == surface_) {
        event->ignore();
        setVideoFullScreen(false);
        return true;
      }
      break;
    case QEvent::Hide:
      // A host window going away takes the full-screen video with it.
      if (watched == this && fullScreen_) setVideoFullScreen(false);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool MediaStrip::ownsKey(const QObject* target, const QKeyEvent* k) const {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (k->key()) {
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_M:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return target != volume_;
    case Qt::Key_F:
      return layout_ == Layout::VideoAbove;
    case Qt::Key_Escape:
      return fullScreen_;
    default:
      return false;
  }
}

void MediaStrip::playerKey(const QKeyEvent* k) {
  // Held keys repeat only where going on makes sense: seeking and volume.
  const bool repeat = k->isAutoRepeat();
  switch (k->key()) {
    case Qt::Key_Space:
      if (!repeat) playPause_->click();
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (player_) {
        const qint64 step = k->key() == Qt::Key_Left ? -5000 : 5000;
        const qint64 end = std::max<qint64>(player_->duration(), 0);
        seekTo(std::clamp<qint64>(player_->position() + step, 0, end));
      }
      break;
    case Qt::Key_Up:
      volume_->setValue(volume_->value() + 5);
      break;
    case Qt::Key_Down:
      volume_->setValue(volume_->value() - 5);
      break;
    case Qt::Key_M:
      if (!repeat) setMuted(!muted_);
      break;
    case Qt::Key_F:
      if (!repeat) setVideoFullScreen(!fullScreen_);
      break;
    case Qt::Key_Escape:
      setVideoFullScreen(false);
      break;
    default:
      break;
  }
}

bool MediaStrip::inVideo(const QObject* o) const {
  if (layout_ != Layout::VideoAbove || !o || !o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  for (const QWidget* area : {video_, holder_})
    if (area && (w == area || area->isAncestorOf(w))) return true;
  return false;
}

void MediaStrip::setMuted(bool muted) {
  muted_ = muted;
  if (audio_) audio_->setMuted(muted);
  const int side = layout_ == Layout::ControlsOnly ? 14 : 18;
  speaker_->setPixmap(media::glyph(muted ? media::Glyph::Muted : media::Glyph::Speaker, side).pixmap(side));
  speaker_->setToolTip(muted ? tr("Muted") : tr("Volume"));
}

void MediaStrip::setPlaybackRate(double rate) {
  if (!(rate > 0)) return;
  rate_ = rate;
  // While the item opens, the rate is given once it is open (see newPlayer).
  if (player_ && player_->mediaStatus() != QMediaPlayer::LoadingMedia) player_->setPlaybackRate(rate);
}

void MediaStrip::showSpeedMenu(const QPoint& globalPos) {
  static constexpr double kRates[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
  if (!speedMenu_) {
    speedMenu_ = new QMenu(this);
    speedMenu_->setObjectName(QStringLiteral("speedMenu"));
    speedMenu_->addSection(tr("Speed"));
    speeds_ = new QActionGroup(speedMenu_);
    for (const double r : kRates) {
      QAction* a = speedMenu_->addAction(QString::number(r) + QChar(0x00D7));
      a->setCheckable(true);
      a->setData(r);
      speeds_->addAction(a);
      connect(a, &QAction::triggered, this, [this, r] { setPlaybackRate(r); });
    }
  }
  // Checked afresh: the rate may have been set from outside the menu.
  for (QAction* a : speeds_->actions()) a->setChecked(qFuzzyCompare(a->data().toDouble(), rate_));
  speedMenu_->popup(globalPos);
}

void MediaStrip::setVideoFullScreen(bool on) {
  if (on == fullScreen_ || (on && !surface_)) return;
  if (on) {
    // Black keeps the surface's place, so the strip's layout does not move
    // while the picture is away and takes it back at the same size.
    holder_ = new QWidget(this);
    QPalette black = holder_->palette();
    black.setColor(QPalette::Window, Qt::black);
    holder_->setPalette(black);
    holder_->setAutoFillBackground(true);
    holder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    holder_->installEventFilter(this);
    delete layout()->replaceWidget(surface_, holder_);
    holder_->show();
    fullScreen_ = true;
    // A window of its own that still belongs to the strip, so the strip's
    // key filter and its end still hold for it.
    surface_->setWindowFlags(Qt::Window);
    surface_->setWindowTitle(name_);
    // The whole screen the strip is on, also where no window manager sizes it.
    surface_->setGeometry(screen()->geometry());
    surface_->showFullScreen();
    surface_->activateWindow();
    surface_->setFocus();
    return;
  }
  fullScreen_ = false;
  surface_->setWindowFlags(Qt::Widget);  // back inside the strip, hidden
  delete layout()->replaceWidget(holder_, surface_);
  surface_->show();
  // Not at once: the holder may be the one whose event brought us here.
  holder_->hide();
  holder_->deleteLater();
  holder_ = nullptr;
  layout()->activate();
  if (isVisible()) {
    window()->activateWindow();
    surface_->setFocus();
  }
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
  audio_->setMuted(muted_);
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
    // The pipeline forgets a rate given before it has the item open.
    if ((s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) &&
        player_->playbackRate() != rate_)
      player_->setPlaybackRate(rate_);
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
  if (stopped_) {
    // Moved on from the start: play goes on from here, not from the start.
    stopped_ = false;
    refresh();
  }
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
