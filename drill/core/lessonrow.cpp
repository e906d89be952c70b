// The coach's drawing of the lesson row and the typed row.
#include "clslessoncoach.h"

namespace keyloft {

namespace {
constexpr int rowCells = 41;

// The cells follow the access-key convention, so an "&" must be doubled to show.
std::string asCaption(const std::string& ch) {
  return ch == "&" ? "&&" : ch;
}
}  // namespace

void clsLessonCoach::displayNewLesson(Board& displayBoard) const {
  const auto* row = currentRow();
  if (!row) return;
  for (std::size_t i = 0; i < row->size() && static_cast<int>(i) < displayBoard.size(); ++i)
    displayBoard.setCaption(static_cast<int>(i), asCaption((*row)[i]));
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
    displayBoard.setCaption(i, " ");
    displayBoard.setBackColour(i, colours::grey);
    displayBoard.setBorder(i, false);
  }
}

void clsLessonCoach::clearDisplayFromCoach(Board& displayBoard) const {
  for (int i = 0; i < rowCells && i < displayBoard.size(); ++i) {
    displayBoard.setCaption(i, " ");
    displayBoard.setBackColour(i, colours::darkGreen);
  }
}

}  // namespace keyloft
