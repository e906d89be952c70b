/*
 * Draws the window's pictures with painter strokes on transparent pixmaps, and gives the controls
 * their painting and mouse handling. The progress frame stores a width and derives the strip's
 * rectangle from it at each paint, so the repainted area and the painted strip agree. The
 * graphical button replaces only the painting and leaves clicks to its base class, while the
 * picture button tracks press and release itself.
 */
#include "controls.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "board.h"
#include "qtcolour.h"

namespace keyloft {

namespace {

QPixmap blank(int w, int h) {
  QPixmap pm(w, h);
  // A new pixmap's pixels are undefined, so it must be filled before a picture leaves corners
  // unpainted.
  pm.fill(Qt::transparent);
  return pm;
}

// The strip's colour and height: navy, 25 window units, taller than the frame.
const QColor stripColour = toQColor(colours::navy);
constexpr int stripHeight = 25;

}  // namespace

QPixmap windowPicture() {
  QPixmap pm = blank(32, 32);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(QColor(230, 230, 230));
  p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
  p.setBrush(QColor(0, 100, 0));
  p.drawRoundedRect(QRectF(7, 6, 18, 16), 2, 2);
  // A "K" drawn in strokes: no font is needed for an icon.
  p.setPen(QPen(QColor(255, 224, 192), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 9), QPointF(12, 19));
  p.drawLine(QPointF(20, 9), QPointF(13, 14));
  p.drawLine(QPointF(14.5, 13), QPointF(20, 19));
  return pm;
}

QPixmap pausePicture() {
  QPixmap pm = blank(24, 24);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 30, 60), 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(2.5, 4.5, 19, 19));
  p.drawRect(QRectF(10, 1, 4, 3));
  // Without an outline the bars stay 3 wide with a gap of 2, centred on the circle's middle at x
  // 12, y 14.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(QRectF(8, 9, 3, 10));
  p.drawRect(QRectF(13, 9, 3, 10));
  return pm;
}

QPixmap musicPicture() {
  QPixmap pm = blank(32, 24);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 0));
  p.drawRoundedRect(QRectF(0, 0, 32, 24), 4, 4);
  p.setBrush(QColor(20, 20, 80));
  p.drawEllipse(QRectF(6, 15, 7, 5));
  p.drawEllipse(QRectF(18, 13, 7, 5));
  // The stems stand half a unit inside the right edges of the heads: 6 + 7 = 13 gives 12.5, and 18
  // + 7 = 25 gives 24.5.
  p.setPen(QPen(QColor(20, 20, 80), 2));
  p.drawLine(QPointF(12.5, 17), QPointF(12.5, 5));
  p.drawLine(QPointF(24.5, 15), QPointF(24.5, 3));
  p.setPen(QPen(QColor(20, 20, 80), 3));
  p.drawLine(QPointF(12.5, 5.5), QPointF(24.5, 3.5));
  return pm;
}

ProgressFrame::ProgressFrame(QWidget* parent) : QFrame(parent) {
  // The default look of a picture frame: a sunken edge two units wide.
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

void ProgressFrame::setStripWidth(double formUnits) {
  if (formUnits == stripWidth_) return;
  // Taken before the width changes: a shrinking strip must also repaint the part it gives up.
  const QRect before = stripRect();
  stripWidth_ = formUnits;
  update(before.united(stripRect()));
}

QRect ProgressFrame::stripRect() const {
  const QRect inside = contentsRect();
  // A width of 100 becomes 7 pixels (6.67 rounded); a negative one counts as 0 and leaves nothing
  // to fill.
  const int w = static_cast<int>(std::lround(std::max(0.0, stripWidth_) / 15.0));
  return QRect(inside.left(), inside.top(), w, stripHeight).intersected(inside);
}

void ProgressFrame::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.fillRect(stripRect(), stripColour);
}

GraphicalButton::GraphicalButton(const QColor& back, const QPixmap& picture, QWidget* parent)
    : QPushButton(parent), picture_(picture) {
  // The edge's light and shadow follow from the face colour, not the desktop.
  QPalette pal(back);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
}

void GraphicalButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  const bool down = isDown();
  qDrawWinButton(&p, rect(), palette(), down, nullptr);
  // Stops 2 pixels short of each side to keep the edge just drawn.
  p.fillRect(rect().adjusted(2, 2, -2, -2), face);
  // The picture moves with the pressed face: a 24-wide picture in a 40-wide button starts at 8, or
  // at 9 while down.
  const int shift = down ? 1 : 0;
  const QPoint at((width() - picture_.width()) / 2 + shift, (height() - picture_.height()) / 2 + shift);
  p.drawPixmap(at, picture_);
  if (hasFocus()) {
    // The dotted focus mark inside the edge, as a focused button shows it.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The pen adds a pixel at right and bottom, hence 4 there against 3: at width 40 the mark runs
    // from 3 to 36.
    p.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}

PictureButton::PictureButton(QPixmap picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
  // Clicking the picture leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(rect(), picture_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left is held clears this, so that hold no longer ends in a
  // click.
  pressed_ = event->button() == Qt::LeftButton;
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release here even when the pointer has left the widget, so the position must be
  // tested.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared before the signal, so a slot never runs with the press still pending.
  pressed_ = false;
  if (click) emit clicked();
}

}  // namespace keyloft
