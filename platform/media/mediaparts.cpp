#include "mediaparts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <algorithm>

namespace media {

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // Shortened at each paint to the current width, so text_ keeps the full text and a wider line
  // shows more of it.
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
             fontMetrics().elidedText(text_, Qt::ElideRight, width()));
}

void SeekBar::mousePressEvent(QMouseEvent* event) {
  // With an empty range there is nowhere to jump to, and the press goes straight on to QSlider.
  if (event->button() == Qt::LeftButton && maximum() > minimum()) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // A press on the handle itself must not move it, or each drag would begin with a small jump.
    if (!handle.contains(event->position().toPoint())) {
      const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
      // The handle's left edge can travel the groove's width less its own, and half a handle is
      // taken off so that its middle lands under the pointer. With a groove of 210 starting at 0
      // and a handle of 10, a click at 105 gives x = 100 of a span of 200, the middle of the
      // range.
      const int span = groove.width() - handle.width();
      const int x = event->position().toPoint().x() - groove.x() - handle.width() / 2;
      setSliderPosition(
          QStyle::sliderValueFromPosition(minimum(), maximum(), x, std::max(span, 1), opt.upsideDown));
    }
  }
  // The handle is now under the pointer, so a drag can go on from here.
  QSlider::mousePressEvent(event);
}

QString clock(qint64 ms) {
  // Whole seconds, rounded down: 59999 ms reads 0:59, and 3725000 ms is 3725 s and reads 1:02:05.
  const qint64 s = ms / 1000;
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The transport symbols, drawn rather than taken from the style: the style's
// icons are dark and vanish on the player's dark bar.
QIcon glyph(Glyph g, int side) {
  const QColor ink(232, 232, 232);
  QIcon icon;
  // One picture for ordinary screens and one for double density. The device pixel ratio lets the
  // drawing below use the same coordinates, 0 to side, for both.
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap pm(QSize(side, side) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The margin scales with the symbol: a side of 25 gives m = 3 and e = 22.
    const qreal m = side * 0.12, e = side - m;
    switch (g) {
      case Glyph::Play: {
        const QPointF tri[] = {{m + 1, m}, {e, side / 2.0}, {m + 1, e}};
        p.drawPolygon(tri, 3);
        break;
      }
      case Glyph::Pause: {
        // Three equal parts: bar, gap, bar.
        const qreal bar = (e - m) / 3;
        p.drawRect(QRectF(m, m, bar, e - m));
        p.drawRect(QRectF(e - bar, m, bar, e - m));
        break;
      }
      case Glyph::Stop:
        p.drawRect(QRectF(m + 1, m + 1, e - m - 2, e - m - 2));
        break;
      case Glyph::Speaker:
      case Glyph::Muted: {
        const qreal mid = side / 2.0, w = e - m;
        // A small box at the left that flares out to nearly the full height, ending about halfway
        // across to leave room for the arc or the cross.
        const QPointF cone[] = {
            {m, mid - 0.16 * w},          {m + 0.22 * w, mid - 0.16 * w}, {m + 0.48 * w, m + 0.08 * w},
            {m + 0.48 * w, e - 0.08 * w}, {m + 0.22 * w, mid + 0.16 * w}, {m, mid + 0.16 * w}};
        p.drawPolygon(cone, 6);
        p.setPen(QPen(ink, std::max(1.0, side / 12.0)));
        p.setBrush(Qt::NoBrush);
        if (g == Glyph::Speaker) {
          // Qt counts arc angles in sixteenths of a degree: from -50 degrees over 100, so the arc
          // is centred on the horizontal and opens out to the right of the cone.
          p.drawArc(QRectF(m + 0.2 * w, mid - 0.38 * w, 0.76 * w, 0.76 * w), -50 * 16, 100 * 16);
        } else {
          // A cross where the sound would come out.
          const qreal x0 = m + 0.62 * w, x1 = e, h = (x1 - x0) / 2;
          p.drawLine(QPointF(x0, mid - h), QPointF(x1, mid + h));
          p.drawLine(QPointF(x0, mid + h), QPointF(x1, mid - h));
        }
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
  // Both groups get the same colours, so the bar does not change when its window loses the focus.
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
  // Only these three roles are set for disabled parts; the others stay as they were in the palette
  // passed in.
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
  // A button of a picture alone: a screen reader says its tip.
  b->setAccessibleName(tip);
  b->setAutoRaise(true);
  b->setFixedSize(side, side);
  b->setIconSize(QSize(side - 7, side - 7));
  // A click takes the focus, as the buttons of an embedded control do.
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace media