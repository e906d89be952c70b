#pragma once
// Counts the paints of every widget it filters, so a timed step can wait
// until what it changed has reached the screen.
#include <QEvent>
#include <QObject>

namespace bench {

class PaintCounter : public QObject {
 public:
  long paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace bench
