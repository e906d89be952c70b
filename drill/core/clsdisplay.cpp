#include "clsdisplay.h"

#include <algorithm>

#include "frmkeyloft.h"

namespace keyloft {

namespace {
constexpr int messageCells = 70;
}

void clsDisplay::build(Board& board, const BoardLayout& layout) {
  for (int i = 0; i < layout.cells; ++i) {
    // The window's design holds cell 0; the rest are made here.
    if (i >= board.size()) board.addCell();
    board.setRect(i, Rect{layout.firstLeft + layout.pitch * i, layout.top, layout.width, layout.height});
    board.setBackColour(i, layout.back);
    board.setTextColour(i, layout.text);
    board.setFontFace(i, "Arial");
    board.setFontSize(i, layout.points);
    board.setBold(i, true);
    board.setVisible(i, true);
    board.setCaption(i, "");
  }
}

void clsDisplay::showDUlblMessage0(frmKeyloft& thisForm) const {
  build(thisForm.lblMessage0, layouts::message0);
}
void clsDisplay::showDUlblFromCoach7(frmKeyloft& thisForm) const {
  build(thisForm.lblFromCoach7, layouts::fromCoach7);
}
void clsDisplay::showDUlblFromStudent8(frmKeyloft& thisForm) const {
  build(thisForm.lblFromStudent8, layouts::fromStudent8);
}
void clsDisplay::showDUlblMessage1(frmKeyloft& thisForm) const {
  build(thisForm.lblMessage1, layouts::message1);
}

void clsDisplay::clearDisplay(Board& displayBoard) const {
  const int n = std::min(messageCells, displayBoard.size());
  for (int i = 0; i < n; ++i) {
    displayBoard.setCaption(i, " ");
    displayBoard.setBackColour(i, colours::yellow);
  }
}

void clsDisplay::displayTheMessage(std::string_view smessage, Board& displayBoard) const {
  const int n = std::min({static_cast<int>(std::min<std::size_t>(smessage.size(), messageCells)),
                          messageCells, displayBoard.size()});
  for (int i = 0; i < n; ++i)
    displayBoard.setCaption(i, std::string(1, smessage[static_cast<std::size_t>(i)]));
}

}  // namespace keyloft
