#include "mediastrip.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <climits>

#include "codepageqt.h"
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
  seek_->setAccessibleName(tr("Position"));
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
  volume_->setAccessibleName(tr("Volume"));
  volume_->setFocusPolicy(Qt::StrongFocus);
  volume_->setFixedWidth(compact ? 48 : 80);
  statusLine_ = new StatusLine(this);
  statusLine_->setObjectName(QStringLiteral("status"));
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("time"));
  time_->setAccessibleName(tr("Time"));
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
  if (layout == Layout::VideoAbove) {
    // The speed in sight, not only on the picture's context menu.
    speed_ = new QToolButton(this);
    speed_->setObjectName(QStringLiteral("speed"));
    speed_->setToolTip(tr("Speed"));
    speed_->setAccessibleName(tr("Speed"));
    speed_->setAutoRaise(true);
    speed_->setFocusPolicy(Qt::NoFocus);
    speed_->setText(QStringLiteral("1") + QChar(0x00D7));
    connect(speed_, &QToolButton::clicked, this,
            [this] { showSpeedMenu(speed_->mapToGlobal(QPoint(0, speed_->height()))); });
    controls->addWidget(speed_);
  }
  controls->addWidget(trailing_);
  controlsRow_ = controls;

  // What plays and how far, on one line.
  auto* info = new QHBoxLayout;
  info->setContentsMargins(3, 0, 3, 0);
  info->setSpacing(8);
  info->addWidget(statusLine_, 1);
  info->addWidget(time_);
  statusRow_ = info;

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
    video_ = media::blackArea(new QWidget(this));
    video_->setObjectName(QStringLiteral("videoArea"));
    lines->addWidget(video_, 1);
    lines->addLayout(controls);
    lines->addLayout(info);
  }

  watchKeys();

  connect(playPause_, &QToolButton::clicked, this, [this] {
    if (media::isRunning(state_))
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
    if (player_) player_->setVolume(static_cast<float>(v / 100.0));
  });

  setMuted(false);
  showTime(0);
  refresh();
}

MediaStrip::~MediaStrip() {
  // The player goes first, while the surface its frames go to still exists;
  // its queued reports go with it, unheard.
  player_.reset();
}

void MediaStrip::setMuted(bool muted) {
  muted_ = muted;
  if (player_) player_->setMuted(muted);
  const int side = layout_ == Layout::ControlsOnly ? 14 : 18;
  speaker_->setPixmap(media::glyph(muted ? media::Glyph::Muted : media::Glyph::Speaker, side).pixmap(side));
  speaker_->setToolTip(muted ? tr("Muted") : tr("Volume"));
}

void MediaStrip::setPlaybackRate(double rate) {
  if (!(rate > 0)) return;
  rate_ = rate;
  if (speed_) speed_->setText(QString::number(rate) + QChar(0x00D7));
  // While the item opens, the player gives it the rate once it is open.
  if (player_) player_->setPlaybackRate(rate);
}

void MediaStrip::load() {
  makePlayer();
  // Without the media module nothing can play.
  failed_ = !player_;
  stopped_ = false;
  seek_->setRange(0, 0);
  setVideoFullScreen(false);  // the next item shows in the strip
  if (player_) player_->setSource(QUrl::fromLocalFile(QFileInfo(url_).absoluteFilePath()));
  showTime(0);
  refresh();
}

void MediaStrip::setURL(const QString& path, const QString& shownName) {
  url_ = path;
  // The status is one line: a name holding a line end shows whole.
  name_ = codepage::onOneLine(shownName.isEmpty() ? QFileInfo(path).fileName() : shownName);
  if (path.isEmpty()) {
    hadItem_ = hadItem_ || player_;
    if (player_) {
      setVideoFullScreen(false);
      player_->setSource(QUrl());
    }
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
  if (stopped_ || player_->report().loading == media::Loading::Ended) player_->setPosition(0);
  stopped_ = false;
  player_->play();
  refresh();
}

void MediaStrip::pause() {
  if (!player_ || failed_ || player_->report().playback != media::Playback::Playing) return;
  player_->pause();
  refresh();
}

void MediaStrip::stop() {
  if (url_.isEmpty() || (!player_ && !failed_)) return;
  const qint64 old = player_ ? player_->report().position : 0;
  // Paused at the start rather than stopped, which would make the player
  // read the item again; play goes on from the start either way.
  stopped_ = true;
  if (player_ && !failed_) {
    player_->pause();
    player_->setPosition(0);
  }
  if (old != 0) emit positionChanged(old / 1000.0, 0.0);
  refresh();
}

double MediaStrip::position() const {
  return player_ ? player_->report().position / 1000.0 : 0.0;
}

double MediaStrip::duration() const {
  return player_ ? player_->report().duration / 1000.0 : 0.0;
}

void MediaStrip::setTrailingSpace(int pixels) {
  trailing_->setFixedWidth(std::max(0, pixels));
}

void MediaStrip::seekTo(qint64 ms) {
  if (!player_ || failed_) return;
  const media::PlayerReport st = player_->report();
  if (!st.seekable) return;
  const qint64 old = st.position;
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
  const qint64 total = player_ ? player_->report().duration : 0;
  time_->setText(media::clock(ms) + QStringLiteral(" / ") + media::clock(total));
}

QString MediaStrip::wordsFor(media::Wording w) const {
  switch (w) {
    case media::Wording::Ready:
      return tr("Ready");
    case media::Wording::Stopped:
      return tr("Stopped");
    case media::Wording::CannotPlay:
      return tr("Cannot play %1").arg(name_);
    case media::Wording::Opening:
      return tr("Opening %1").arg(name_);
    case media::Wording::Buffering:
      return tr("Buffering %1").arg(name_);
    case media::Wording::Finished:
      return tr("Finished %1").arg(name_);
    case media::Wording::Playing:
      return tr("Playing %1").arg(name_);
    case media::Wording::Paused:
      return tr("Paused %1").arg(name_);
  }
  return {};
}

void MediaStrip::refresh() {
  media::StripSituation now{.hasItem = !url_.isEmpty(),
                            .hadItem = hadItem_,
                            .hasPlayer = player_ != nullptr,
                            .stopped = stopped_,
                            .failed = failed_};
  if (player_) {
    const media::PlayerReport st = player_->report();
    now.playback = st.playback;
    now.loading = st.opening ? media::Loading::Loading : st.loading;
  }
  const media::StripStatus shown = media::stripStatus(now);
  const int state = shown.state;
  const QString status = wordsFor(shown.wording);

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
    const bool running = media::isRunning(state);
    playPause_->setIcon(
        media::glyph(running ? media::Glyph::Pause : media::Glyph::Play, playPause_->iconSize().width()));
    playPause_->setToolTip(running ? tr("Pause") : tr("Play"));
    playPause_->setAccessibleName(playPause_->toolTip());
    state_ = state;
    emit playStateChanged(state);
  }
}

void MediaStrip::addControl(QWidget* control, Row row) {
  control->setParent(this);
  if (row == Row::Controls)
    controlsRow_->insertWidget(controlsRow_->indexOf(speaker_), control);
  else {
    // As tall as the status text, so that the picture keeps its size when
    // the control shows.
    control->setMaximumHeight(time_->sizeHint().height());
    statusRow_->addWidget(control);
  }
  watchKeys();
}

QWidget* MediaStrip::videoSurface() const {
  return surface_;
}

void MediaStrip::setSubtitleText(const QString& line) {
  subtitle_ = line;
  if (player_ && surface_) player_->setSubtitleText(line);
}

void MediaStrip::setPosition(double seconds) {
  const qint64 ms = std::max<qint64>(0, static_cast<qint64>(seconds * 1000.0));
  if (!player_ || failed_) return;
  const media::PlayerReport st = player_->report();
  if (st.opening) {
    // The player's thread holds it until the item is open, and drops it
    // when another item is asked for first.
    player_->setPosition(ms);
    showTime(ms);
    if (ms != st.position) emit positionChanged(st.position / 1000.0, ms / 1000.0);
    return;
  }
  seekTo(std::min<qint64>(ms, std::max<qint64>(st.duration, 0)));
}
