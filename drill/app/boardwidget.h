#pragma once
// Paints one board of character cells from its data. One widget per board,
// not one label per cell: the window starts faster with four widgets than
// with 222. A changed cell repaints its own rectangle and nothing else.
#include <QFont>
#include <QRect>
#include <QWidget>
#include <map>
#include <tuple>

#include "board.h"

namespace keyloft {

// The face that stands in for one the window design names ("Arial" and "MS
// Sans Serif" are not on Linux), at the pixel size that point size has at
// 96 dots per inch, rounded as the window system rounds it.
QFont cellFont(const Font& font);

class BoardWidget : public QWidget {
 public:
  // The widget covers the cells' rectangles, in the parent's coordinates
  // (window units), and follows them as the builders place the cells.
  BoardWidget(Board& board, QWidget* parent);
  ~BoardWidget() override;

  // Cell i's rectangle in this widget's coordinates.
  QRect cellRect(int i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void cellChanged(int i);
  const QFont& font(const Font& f);

  Board& board_;
  QRect area_;  // in the parent's coordinates
  std::map<std::tuple<std::string, double, bool>, QFont> fonts_;
};

}  // namespace keyloft
