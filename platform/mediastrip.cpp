#include "mediastrip.h"

#include <QApplication>
#include <QAudioOutput>
#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

namespace media {

// One line of status text, cut with an ellipsis where the strip is narrow;
// the whole text is the tooltip.
class StatusLine : public QWidget {
 public:
  explicit StatusLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  void setText(const QString& text) {
    text_ = text;
    setToolTip(text);
    update();
  }
  QString text() const { return text_; }
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text_), minimumSizeHint().height()};
  }
  QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text_, Qt::ElideRight, width()));
  }

 private:
  QString text_;
};

// A position bar that jumps to where it is clicked, as media players do,
// instead of stepping a page towards the click.
class SeekBar : public QSlider {
 public:
  explicit SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
      QStyleOptionSlider opt;
      initStyleOption(&opt);
      const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
      if (!handle.contains(event->position().toPoint())) {
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const int span = groove.width() - handle.width();
        const int x = event->position().toPoint().x() - groove.x() - handle.width() / 2;
        setSliderPosition(
            QStyle::sliderValueFromPosition(minimum(), maximum(), x, std::max(span, 1), opt.upsideDown));
      }
    }
    // The handle is now under the pointer, so a drag can go on from here.
    QSlider::mousePressEvent(event);
  }
};

namespace {

// Qt keys to the virtual-key codes the control reports.
int virtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 0xBA;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 0xDE;
    case Qt::Key_VolumeMute:
      return 0xAD;
    case Qt::Key_VolumeDown:
      return 0xAE;
    case Qt::Key_VolumeUp:
      return 0xAF;
    case Qt::Key_MediaNext:
      return 0xB0;
    case Qt::Key_MediaPrevious:
      return 0xB1;
    case Qt::Key_MediaStop:
      return 0xB2;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
      return 0xB3;
    default:
      return 0;
  }
}

int shiftMask(Qt::KeyboardModifiers m) {
  return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

QString clock(qint64 ms) {
  const qint64 s = ms / 1000;
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

enum class Glyph { Play, Pause, Stop, Speaker };

// The transport symbols, drawn rather than taken from the style: the style's
// icons are dark and vanish on the player's dark bar.
QIcon glyph(Glyph g, int side) {
  const QColor ink(232, 232, 232);
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap pm(QSize(side, side) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal m = side * 0.12, e = side - m;
    switch (g) {
      case Glyph::Play: {
        const QPointF tri[] = {{m + 1, m}, {e, side / 2.0}, {m + 1, e}};
        p.drawPolygon(tri, 3);
        break;
      }
      case Glyph::Pause: {
        const qreal bar = (e - m) / 3;
        p.drawRect(QRectF(m, m, bar, e - m));
        p.drawRect(QRectF(e - bar, m, bar, e - m));
        break;
      }
      case Glyph::Stop:
        p.drawRect(QRectF(m + 1, m + 1, e - m - 2, e - m - 2));
        break;
      case Glyph::Speaker: {
        const qreal mid = side / 2.0, w = e - m;
        const QPointF cone[] = {
            {m, mid - 0.16 * w},          {m + 0.22 * w, mid - 0.16 * w}, {m + 0.48 * w, m + 0.08 * w},
            {m + 0.48 * w, e - 0.08 * w}, {m + 0.22 * w, mid + 0.16 * w}, {m, mid + 0.16 * w}};
        p.drawPolygon(cone, 6);
        p.setPen(QPen(ink, std::max(1.0, side / 12.0)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(m + 0.2 * w, mid - 0.38 * w, 0.76 * w, 0.76 * w), -50 * 16, 100 * 16);
        break;
      }
    }
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

// The player's own colours, whatever the window it sits on uses: a dark bar
// with light text, as media players look. Roles set here are not inherited.
QPalette barPalette(QPalette p) {
  const QColor bar(38, 38, 38), raised(58, 58, 58), text(232, 232, 232);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, bar);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Button, raised);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Base, QColor(24, 24, 24));
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Highlight, QColor(64, 144, 232));
    p.setColor(group, QPalette::Light, QColor(90, 90, 90));
    p.setColor(group, QPalette::Midlight, QColor(74, 74, 74));
    p.setColor(group, QPalette::Mid, QColor(48, 48, 48));
    p.setColor(group, QPalette::Dark, QColor(20, 20, 20));
    p.setColor(group, QPalette::Shadow, Qt::black);
  }
  p.setColor(QPalette::Disabled, QPalette::Window, bar);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 140, 140));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(140, 140, 140));
  return p;
}

QToolButton* transportButton(QWidget* parent, const QString& name, Glyph icon, const QString& tip, int side) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(glyph(icon, side - 7));
  b->setToolTip(tip);
  b->setAutoRaise(true);
  b->setFixedSize(side, side);
  b->setIconSize(QSize(side - 7, side - 7));
  // A click takes the focus, as the buttons of an embedded control do.
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace
}  // namespace media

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
  lines->setSpacing(compact ? 0 : 2);
  if (compact) {
    lines->setContentsMargins(2, 1, 2, 1);
  } else {
    // The picture runs to the edges; the controls keep a little room.
    lines->setContentsMargins(0, 0, 0, 2);
    controls->setContentsMargins(2, 0, 2, 0);
  }
  if (compact) {
    lines->addLayout(info);
    lines->addLayout(controls);
  } else {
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

  for (QWidget* w :
       {static_cast<QWidget*>(this), static_cast<QWidget*>(playPause_), static_cast<QWidget*>(stop_),
        static_cast<QWidget*>(seek_), static_cast<QWidget*>(volume_), video_})
    if (w) watchKeys(w);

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
  // The player goes first and tells this half-destroyed strip nothing more;
  // stopping the pipeline before the outputs it renders into go away.
  if (player_) {
    player_->disconnect(this);
    player_->stop();
    delete player_;
  }
}

void MediaStrip::watchKeys(QWidget* w) {
  w->installEventFilter(this);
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

void MediaStrip::ensurePlayer() {
  if (player_) return;
  player_ = new QMediaPlayer(this);
  player_->setObjectName(QStringLiteral("player"));
  audio_ = new QAudioOutput(this);
  audio_->setVolume(volume_->value() / 100.0);
  player_->setAudioOutput(audio_);
  player_->setLoops(QMediaPlayer::Once);
  if (layout_ == Layout::VideoAbove) {
    auto* surface = new QVideoWidget(this);
    surface->setObjectName(QStringLiteral("videoArea"));
    surface->setFocusPolicy(Qt::ClickFocus);
    QPalette black = surface->palette();
    black.setColor(QPalette::Window, Qt::black);
    surface->setPalette(black);
    surface->setAutoFillBackground(true);
    surface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    delete layout()->replaceWidget(video_, surface);
    delete video_;
    video_ = surface;
    watchKeys(surface);
    player_->setVideoOutput(surface);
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

void MediaStrip::setURL(const QString& path) {
  url_ = path;
  failed_ = false;
  if (path.isEmpty()) {
    name_.clear();
    if (player_) {
      player_->stop();
      player_->setSource(QUrl());
    }
    refresh();
    return;
  }
  ensurePlayer();
  const QFileInfo info(path);
  name_ = info.fileName();
  const QUrl source = QUrl::fromLocalFile(info.absoluteFilePath());
  // The player takes the same source again as no change at all: clear it, so
  // the item is read afresh and starts over, even after it failed.
  if (player_->source() == source) player_->setSource(QUrl());
  player_->setSource(source);
  // A newly set item starts by itself.
  player_->play();
  refresh();
}

QString MediaStrip::URL() const {
  return url_;
}

void MediaStrip::play() {
  if (!player_ || url_.isEmpty()) return;
  if (failed_) {
    // Try the item again: the file may have turned up since.
    failed_ = false;
    player_->setSource(QUrl());
    player_->setSource(QUrl::fromLocalFile(QFileInfo(url_).absoluteFilePath()));
  } else if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
    player_->setPosition(0);
  }
  player_->play();
  refresh();
}

void MediaStrip::pause() {
  if (!player_ || player_->playbackState() != QMediaPlayer::PlayingState) return;
  player_->pause();
  refresh();
}

void MediaStrip::stop() {
  if (!player_) return;
  const qint64 old = player_->position();
  player_->stop();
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
  if (!player_ || !player_->isSeekable()) return;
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
  if (url_.isEmpty() || !player_) {
    state = player_ ? Stopped : Undefined;
    status = tr("Ready");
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

  const bool running = state == Playing || state == Buffering || state == Transitioning;
  playPause_->setIcon(
      media::glyph(running ? media::Glyph::Pause : media::Glyph::Play, playPause_->iconSize().width()));
  playPause_->setToolTip(running ? tr("Pause") : tr("Play"));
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
    state_ = state;
    emit playStateChanged(state);
  }
}
