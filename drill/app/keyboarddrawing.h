#pragma once
// How a keyboard layout is painted, for every window that shows one: each
// key at its place, printed as a real key cap is (a letter by its capital;
// otherwise the Shift character above the plain one, the AltGr characters on
// the right), in the fill its window chooses for it.
#include <QColor>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>

#include "keyboardlayouts.h"

class QPainter;

namespace keyloft {

struct KeyLook {
  QColor fill;
  bool marked = false;  // a thick outline: the key to press
  int step = 0;         // 1, 2 …: the order of marked keys, shown on the key; 0 for none
};

class KeyboardDrawing {
 public:
  explicit KeyboardDrawing(int unit) : unit_(unit) {}

  int unit() const { return unit_; }
  QSize size() const;
  // The key's area; an ISO Enter's reaches into the row below.
  QRegion regionOf(const LayoutKey& key) const;
  // Its upper (or only) part, where its label goes.
  QRect rectOf(const LayoutKey& key) const;
  const LayoutKey* keyAt(const KeyboardLayout& layout, QPoint point) const;

  void paint(QPainter& painter, const KeyboardLayout& layout,
             const std::function<KeyLook(const LayoutKey&)>& look) const;

  // What a key shows, in one line ("Q", "2 \"", "Shift"), for tips and readers.
  static QString capText(const LayoutKey& key);

 private:
  int unit_;
};

}  // namespace keyloft
