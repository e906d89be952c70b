#pragma once
// Paints one board of character cells from its data. One widget per board,
// not one label per cell: the window starts faster with four widgets than
// with 222. A changed cell repaints its own rectangle and nothing else, and
// only when it ends a handler looking other than it was last painted: the
// drill often blanks a cell and writes it again within one key.
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QWidget>

class QPainter;
#include <map>
#include <optional>
#include <tuple>
#include <vector>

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
  int cellCount() const { return board_.size(); }
  // What cell i shows, code-page bytes; empty when hidden or blank.
  std::string cellShownText(int i) const;
  // The text last told to a screen reader (boardaccessible.h).
  QString& announcedText() { return announced_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // A face with the captions already laid out in it: a board shows a few
  // dozen distinct characters, and laying one out again for every paint of
  // its cell is most of what a key would cost to draw.
  struct Face {
    QFont font;
    QHash<QString, QStaticText> texts;
  };

  // What a cell looks like on screen: everything but its rectangle.
  struct Look {
    Colour back = 0, text = 0;
    Font font;
    bool border = false, visible = false;
    std::string caption;
    bool operator==(const Look&) const = default;
  };
  static Look lookOf(const Cell& c);

  // A cell's caption as last laid out, kept with the cell so a paint needs
  // no conversion or lookup while the caption and font stay as they are.
  struct Shown {
    std::string caption;
    Font font;
    Face* face = nullptr;  // null: nothing to draw
    QStaticText text;
    bool known = false;
    QRect rect;  // as indexed, in this widget's coordinates
  };

  void cellChanged(int i);
  void flush();
  Face& face(const Font& f);
  const QStaticText& text(Face& face, const QString& caption);
  const Shown& shown(int i);
  void paintCell(QPainter& p, int i);
  void index();

  Board& board_;
  QRect area_;  // in the parent's coordinates
  std::map<std::tuple<std::string, double, bool>, Face> faces_;
  std::vector<std::optional<Look>> painted_;  // per cell; nothing while unknown
  std::vector<int> pending_;                  // changed since the last flush
  std::vector<Shown> shown_;                  // per cell
  // Cells by their rectangle (in this widget's coordinates), while no two
  // overlap: a dirty rectangle that is one cell's then names that cell alone.
  QHash<QRect, int> byRect_;
  bool overlap_ = false;
  bool indexed_ = false;
  bool flushQueued_ = false;
  QString announced_;
};

}  // namespace keyloft
