/*
 * Lays out the drill window's four boards and fills the message boards. The showDU methods pass a
 * form's board and its fixed layout to build; clearing and composed messages both go through
 * showAlone, while displayTheMessage overwrites only the cells its text reaches.
 */
#include "clsdisplay.h"

#include <algorithm>

#include "frmkeyloft.h"

namespace keyloft {

namespace {
constexpr int messageCells = MessageDraft::cells;

// The text length is capped at 70 before it is narrowed to int, so a huge text cannot turn
// negative.
int shownLength(std::string_view text, int boardCells) {
  return std::min(
      {static_cast<int>(std::min<std::size_t>(text.size(), messageCells)), messageCells, boardCells});
}
}  // namespace

// A shorter text leaves the rest of an earlier one standing, as on the board itself.
void MessageDraft::show(std::string_view text) {
  const int n = shownLength(text, cells);
  for (int i = 0; i < n; ++i) chars_[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)];
}

void clsDisplay::build(Board& board, const BoardLayout& layout) {
  for (int i = 0; i < layout.cells; ++i) {
    // The window's design holds cell 0; the rest are made here.
    if (i >= board.size()) board.addCell();
    // Cell 69 of message0, for example, starts at 5 + 14 * 69 = 971.
    board.setRect(i, Rect{layout.firstLeft + layout.pitch * i, layout.top, layout.width, layout.height});
    board.setBackColour(i, layout.back);
    board.setTextColour(i, layout.text);
    board.setFontFace(i, "Arial");
    board.setFontSize(i, layout.points);
    board.setBold(i, true);
    board.setVisible(i, true);
    // Empty, not the single space that clearDisplay writes.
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
  // A fresh draft is all spaces, so showing it blanks the board.
  showAlone(MessageDraft{}, displayBoard);
}

void clsDisplay::showAlone(const MessageDraft& draft, Board& displayBoard) const {
  // Blanking sets a caption and then the colour; the texts touch captions
  // only, so each cell ends with the draft's character on yellow.
  const int n = std::min(messageCells, displayBoard.size());
  for (int i = 0; i < n; ++i) {
    displayBoard.setCaption(i, draft.at(i));
    displayBoard.setBackColour(i, colours::yellow);
  }
}

void clsDisplay::displayTheMessage(std::string_view smessage, Board& displayBoard) const {
  const int n = shownLength(smessage, displayBoard.size());
  for (int i = 0; i < n; ++i) displayBoard.setCaption(i, smessage[static_cast<std::size_t>(i)]);
}

}  // namespace keyloft
