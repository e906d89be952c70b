#pragma once
// The small controls of the drill window that Qt has no ready widget for,
// and the pictures they show, painted in code so they cost start-up nothing
// worth measuring and need no image files.
#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace keyloft {

QPixmap windowPicture();  // the window's icon: a key cap
QPixmap pausePicture();   // cmdPause: a stopwatch with a pause sign
QPixmap musicPicture();   // Image1: a pair of notes

// A picture frame holding the progress strip: a sunken frame whose strip
// starts at the frame's inner top-left and is clipped by it.
class ProgressFrame : public QFrame {
 public:
  explicit ProgressFrame(QWidget* parent);
  // In form units (1/1440 inch, 15 per window unit).
  void setStripWidth(double formUnits);
  double stripWidth() const { return stripWidth_; }
  // The strip's rectangle as painted, clipped to the frame's inside.
  QRect stripRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double stripWidth_ = 15;
};

// A push button in the graphical style: its face in its own back colour,
// flat, with a raised edge (sunken while pressed) and its picture in the
// middle. The desktop's style would paint the face as a gradient of its own.
class GraphicalButton : public QPushButton {
 public:
  GraphicalButton(const QColor& back, const QPixmap& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

// A picture stretched over the whole control, no border; a click is a press
// and a release inside it.
class PictureButton : public QWidget {
  Q_OBJECT
 public:
  PictureButton(QPixmap picture, QWidget* parent);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
  bool pressed_ = false;
};

}  // namespace keyloft
