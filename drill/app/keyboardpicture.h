#pragma once
// The student's keyboard painted with each key coloured by how often the
// student missed its characters in a lesson's runs: untouched keys light,
// the most missed key deep red. Hovering a key names its misses and the key
// typed most often instead. A composed character counts as its letter's key.
// The layout is the X server's (the US board off X); the counts come from
// the headless drill; this only paints them.
#include <QColor>
#include <QWidget>
#include <map>

#include "keyboarddrawing.h"
#include "keyboardlayouts.h"
#include "lessonprogress.h"

namespace keyloft {

class KeyboardPicture : public QWidget {
 public:
  explicit KeyboardPicture(QWidget* parent = nullptr);

  void setProgress(const LessonProgress& progress);
  void setLayout(KeyboardLayout layout);
  const KeyboardLayout& keyboardLayout() const { return layout_; }

  // Where the key that types `byte` is painted; empty for none.
  QRect keyRect(unsigned char byte) const;
  QColor keyColour(const LayoutKey& key) const;
  // The tooltip text of the key that types `byte`; empty without misses.
  QString keyTip(unsigned char byte) const;

  static QColor untouchedColour() { return QColor(0xF2, 0xF2, 0xEE); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const LayoutKey* keyOf(unsigned char byte) const;
  void count();
  QString tipFor(const LayoutKey& key) const;

  KeyboardLayout layout_;
  KeyboardDrawing drawing_{34};
  LessonProgress::Missed missed_[256]{};
  std::map<const LayoutKey*, int> keyMisses_;
  int most_ = 0;
};

}  // namespace keyloft
