#pragma once
// The pieces the media strip is built from: its status line and position
// bar, its drawn symbols and colours.
// Internal to the strip; exposed only so each piece stays small.
#include <QIcon>
#include <QPalette>
#include <QSlider>
#include <QString>
#include <QWidget>

class QToolButton;

namespace media {

// One line of status text, cut with an ellipsis where the strip is narrow;
// the whole text is the tooltip.
class StatusLine : public QWidget {
 public:
  explicit StatusLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Status"));
  }
  void setText(const QString& text) {
    text_ = text;
    setToolTip(text);
    // A screen reader reads the painted text as the line's description.
    setAccessibleDescription(text);
    update();
  }
  QString text() const { return text_; }
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text_), minimumSizeHint().height()};
  }
  QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
};

// A position bar that jumps to where it is clicked, as media players do,
// instead of stepping a page towards the click.
class SeekBar : public QSlider {
 public:
  explicit SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// m:ss, or h:mm:ss from an hour on.
QString clock(qint64 ms);

enum class Glyph { Play, Pause, Stop, Speaker, Muted };
QIcon glyph(Glyph g, int side);
QPalette barPalette(QPalette p);
// Black, filling whatever room the layout gives: the picture's place while
// there is no picture. Returns w.
template <class W>
W* blackArea(W* w) {
  QPalette black = w->palette();
  black.setColor(QPalette::Window, Qt::black);
  w->setPalette(black);
  w->setAutoFillBackground(true);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return w;
}
QToolButton* transportButton(QWidget* parent, const QString& name, Glyph icon, const QString& tip, int side);

}  // namespace media
