// The coach's drawing of the lesson row and the typed row.
#include "clslessoncoach.h"

namespace keyloft {

namespace {
constexpr int rowCells = 41;

// The cells follow the access-key convention, so an "&" must be doubled to show.
std::string_view asCaption(const std::string& ch) {
  return ch == "&" ? std::string_view("&&") : std::string_view(ch);
}
}  // namespace

void clsLessonCoach::displayNewLesson(Board& displayBoard) const {
  const auto* row = currentRow();
  if (!row) return;
  for (std::size_t i = 0; i < row->size() && static_cast<int>(i) < displayBoard.size(); ++i)
    displayBoard.setCaption(static_cast<int>(i), asCaption((*row)[i]));
}

void clsLessonCoach::redrawLessonRow(Board& displayBoard) const {
  // Blanking writes a caption and the colour of every cell, the row then
  // captions only: each cell ends with its row character, or a space, on dark
  // green, written once, so a character the next row shares in its place
  // reports no change.
  const auto* row = currentRow();
  const std::size_t shown = row ? row->size() : 0;
  for (int i = 0; i < rowCells && i < displayBoard.size(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < shown)
      displayBoard.setCaption(i, asCaption((*row)[at]));
    else
      displayBoard.setCaption(i, ' ');
    displayBoard.setBackColour(i, colours::darkGreen);
  }
}

void clsLessonCoach::displayStudentInputX(Board& displayBoard) const {
  const auto* row = currentRow();
  if (!row || x < 0 || x >= displayBoard.size()) return;
  displayBoard.setCaption(x, asCaption(tables_.typedChars[static_cast<std::size_t>(x)]));
  displayBoard.setBackColour(x, InputMatch ? colours::green : colours::deepPink);
  if (x < static_cast<int>(row->size()) - 1 && x + 1 < displayBoard.size()) {
    displayBoard.setBackColour(x + 1, colours::lightGreen);
    displayBoard.setBorder(x + 1, true);
  }
}

void clsLessonCoach::clearDisplayFromStudent(Board& displayBoard) const {
  for (int i = 0; i < rowCells && i < displayBoard.size(); ++i) {
    displayBoard.setCaption(i, ' ');
    displayBoard.setBackColour(i, colours::grey);
    displayBoard.setBorder(i, false);
  }
}

void clsLessonCoach::clearDisplayFromCoach(Board& displayBoard) const {
  for (int i = 0; i < rowCells && i < displayBoard.size(); ++i) {
    displayBoard.setCaption(i, ' ');
    displayBoard.setBackColour(i, colours::darkGreen);
  }
}

}  // namespace keyloft
