#include "subtitleoverlay.h"

#include <QEvent>
#include <algorithm>

SubtitleOverlay::SubtitleOverlay(std::function<qint64()> position, QObject* parent)
    : QObject(parent), position_(std::move(position)) {
  timer_.setInterval(tickMs);
  connect(&timer_, &QTimer::timeout, this, &SubtitleOverlay::tick);
}

SubtitleOverlay::~SubtitleOverlay() {
  delete label_;
}

void SubtitleOverlay::attach(QWidget* surface) {
  if (surface == surface_) return;
  if (surface_) surface_->removeEventFilter(this);
  delete label_;
  surface_ = surface;
  if (!surface) return;
  label_ = new QLabel(surface);
  label_->setObjectName(QStringLiteral("subtitle"));
  // Over the picture's own native window only a native window shows.
  label_->setAttribute(Qt::WA_NativeWindow);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setFocusPolicy(Qt::NoFocus);
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  label_->setAutoFillBackground(true);
  QPalette p = label_->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::white);
  label_->setPalette(p);
  label_->setContentsMargins(8, 2, 8, 2);
  label_->hide();
  surface->installEventFilter(this);
  text_.clear();
  tick();
}

void SubtitleOverlay::setSubtitles(chapterview::Subtitles subtitles) {
  subtitles_ = std::move(subtitles);
  text_.clear();
  if (label_) label_->hide();
  if (subtitles_.empty())
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start();
  tick();
}

void SubtitleOverlay::setShown(bool on) {
  shown_ = on;
  text_.clear();  // shown afresh on the next tick
  if (label_ && !on) label_->hide();
  tick();
}

void SubtitleOverlay::tick() {
  const QString text =
      subtitles_.empty() ? QString() : QString::fromStdString(subtitles_.textAt(position_ ? position_() : 0));
  const bool visible = label_ && shown_ && !text.isEmpty() && surface_ && surface_->isVisible();
  if (text == text_ && (!label_ || label_->isVisible() == visible)) return;
  text_ = text;
  if (!visible) {
    if (label_) label_->hide();
    return;
  }
  label_->setText(text);
  place();
  label_->show();
  label_->raise();
}

// Centred near the bottom of the picture, its type a share of the picture's
// height so that full screen reads from across a room.
void SubtitleOverlay::place() {
  if (!label_ || !surface_) return;
  const QSize area = surface_->size();
  QFont f = label_->font();
  f.setPixelSize(std::clamp(area.height() / 16, 11, 64));
  label_->setFont(f);
  const int maxWidth = std::max(40, area.width() * 9 / 10);
  label_->setMaximumWidth(maxWidth);
  label_->adjustSize();
  const QSize s = label_->sizeHint().boundedTo(QSize(maxWidth, area.height()));
  const int height = label_->heightForWidth(s.width()) > 0 ? label_->heightForWidth(s.width()) : s.height();
  label_->resize(s.width(), std::min(height, area.height()));
  label_->move((area.width() - label_->width()) / 2,
               std::max(0, area.height() - label_->height() - area.height() / 20));
}

bool SubtitleOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_) {
    switch (event->type()) {
      case QEvent::Resize:
        if (label_ && label_->isVisible()) place();
        break;
      case QEvent::Show:
      case QEvent::Hide:
        text_.clear();
        tick();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}
