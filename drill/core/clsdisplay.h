#pragma once
// Builds the four boards of the drill window and writes the two 70-cell
// message boards. It keeps no state: every call works on what it is handed.
#include <array>
#include <string_view>

#include "board.h"

namespace keyloft {

class frmKeyloft;

// How one board is laid out: cell i lies at firstLeft + pitch * i.
struct BoardLayout {
  int cells;
  int firstLeft;
  int pitch;
  int top;
  int width;
  int height;
  Colour back;
  Colour text;
  double points;
};

namespace layouts {
inline constexpr BoardLayout message0{70, 5, 14, 4, 13, 16, colours::yellow, colours::blue, 10};
inline constexpr BoardLayout fromCoach7{41, 3, 24, 26, 23, 36, colours::darkGreen, colours::lightOrange, 14};
inline constexpr BoardLayout fromStudent8{41, 3, 24, 68, 23, 36, colours::grey, colours::white, 14};
inline constexpr BoardLayout message1{70, 5, 14, 110, 13, 16, colours::yellow, colours::blue, 10};
}  // namespace layouts

// What a 70-cell message board is to show at the end of a handler: blank,
// then each text written over it as displayTheMessage writes it. The view
// paints only after the handler, so a handler that blanks the board and then
// writes to it composes the steps here and writes each cell once; a cell that
// ends as it began then reports no change.
class MessageDraft {
 public:
  static constexpr int cells = 70;

  MessageDraft() { chars_.fill(' '); }
  void show(std::string_view text);
  char at(int i) const { return chars_[static_cast<std::size_t>(i)]; }

 private:
  std::array<char, cells> chars_;
};

class clsDisplay {
 public:
  void showDUlblMessage0(frmKeyloft& thisForm) const;
  void showDUlblFromCoach7(frmKeyloft& thisForm) const;
  void showDUlblFromStudent8(frmKeyloft& thisForm) const;
  void showDUlblMessage1(frmKeyloft& thisForm) const;

  void clearDisplay(Board& displayBoard) const;
  // The board ends as clearDisplay followed by the draft's texts leaves it.
  void showAlone(const MessageDraft& draft, Board& displayBoard) const;
  // Writes the text from cell 0 on; the cells after it keep what they showed.
  void displayTheMessage(std::string_view smessage, Board& displayBoard) const;

  static void build(Board& board, const BoardLayout& layout);
};

}  // namespace keyloft
