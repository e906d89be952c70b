#pragma once
// The drill's cursor and tally: which row and which character are expected
// next, the right and wrong counts, and whether keys are taken at all. The
// coach also reads the title, guide and lesson files and draws the lesson row
// and the typed row.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board.h"
#include "lessonfiles.h"

namespace keyloft {

class clsLessonCoach {
 public:
  explicit clsLessonCoach(LessonTables& tables) : tables_(tables) {}

  std::string textFileName7;  // UTF-8
  bool KB_ActiveFlag = false;
  std::int16_t x = 0;
  std::int16_t activeRow = 0;
  std::int16_t rowCountForActiveLesson = 0;
  std::int16_t stateX = 0;  // 0 row goes on, 1 next row begun, 2 lesson complete
  bool InputMatch = false;
  std::int16_t Counter_1 = 0;  // wrong keys
  std::int16_t Counter_2 = 0;  // right keys
  std::int16_t TotalLine = 0;

  // Moves the cursor past the key just judged.
  void SetState();

  // The loaders report a refusal instead of ending the program themselves,
  // so the caller decides how the box is shown and the program ends.
  std::optional<Refusal> getNewLesson(const std::string& pathName);
  std::optional<Refusal> getGuideX(const std::string& pathName);
  std::optional<Refusal> GetTitle(const std::string& pathName, std::string& title);

  void displayNewLesson(Board& displayBoard) const;
  void displayStudentInputX(Board& displayBoard) const;
  void clearDisplayFromStudent(Board& displayBoard) const;
  void clearDisplayFromCoach(Board& displayBoard) const;
  // The board ends as clearDisplayFromCoach followed by displayNewLesson leave it.
  void redrawLessonRow(Board& displayBoard) const;

  // The row at activeRow, or nothing once the lesson is past its last row.
  const LessonTables::Row* currentRow() const;

 private:
  static LessonTables::Row splitToChars(std::string_view line);

  LessonTables& tables_;
};

}  // namespace keyloft
