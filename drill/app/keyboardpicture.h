#pragma once
// The standard keyboard painted with each key coloured by how often the
// student missed its characters in a lesson's runs: untouched keys light,
// the most missed key deep red. Hovering a key names its misses and the key
// typed most often instead. The layout and the counts come from the headless
// drill; this only paints them.
#include <QColor>
#include <QWidget>

#include "keyboardlayout.h"
#include "lessonprogress.h"

namespace keyloft {

class KeyboardPicture : public QWidget {
 public:
  explicit KeyboardPicture(QWidget* parent = nullptr);

  void setProgress(const LessonProgress& progress);

  // Where a key is painted, and its colour, for the key that types `byte`.
  QRect keyRect(unsigned char byte) const;
  QColor keyColour(const KeyCap& key) const;
  // The tooltip text of the key that types `byte`; empty without misses.
  QString keyTip(unsigned char byte) const;

  static QColor untouchedColour() { return QColor(0xF2, 0xF2, 0xEE); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int keyMisses(const KeyCap& key) const;
  QString tipFor(const KeyCap& key) const;
  QRect rectOf(const KeyCap& key) const;

  LessonProgress::Missed missed_[256]{};
  int most_ = 0;
};

}  // namespace keyloft
