/*
 * These tests drive clsLessonCoach::SetState, which moves the typing position on by one key,
 * without a form or boards. Each call leaves its outcome in stateX: 0 inside a row, 1 when a row
 * ends and another follows, 2 when the lesson ends. A lesson has to be loaded into the tables
 * first, and the coach reads it from there.
 */
#include <gtest/gtest.h>

#include "clslessoncoach.h"

namespace keyloft {
namespace {

// Loads rows straight into the tables, as getNewLesson leaves them.
void setLesson(LessonTables& tables, clsLessonCoach& coach, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    tables.lessonRows[r].clear();
    for (char c : rows[r]) tables.lessonRows[r].emplace_back(1, c);
  }
  coach.TotalLine = coach.rowCountForActiveLesson = static_cast<std::int16_t>(rows.size());
  // A new coach starts with the flag off, and SetState turns it off again at the end of the
  // lesson, so it is switched on here for the run.
  coach.KB_ActiveFlag = true;
}

TEST(LessonCoach, StartsAtZero) {
  LessonTables tables;
  clsLessonCoach coach(tables);
  EXPECT_EQ(coach.stateX, 0);
  EXPECT_EQ(coach.x, 0);
  EXPECT_EQ(coach.activeRow, 0);
  EXPECT_EQ(coach.Counter_1, 0);
  EXPECT_EQ(coach.Counter_2, 0);
  EXPECT_FALSE(coach.KB_ActiveFlag);
  EXPECT_FALSE(coach.InputMatch);
}

// The outcome of each SetState call over a whole lesson.
TEST(LessonCoach, SetStateSequences) {
  const struct {
    std::vector<std::string> rows;
    std::vector<int> states;
  } cases[] = {
      {{"abc"}, {0, 0, 2}}, {{"ab", "cd"}, {0, 1, 0, 2}},         {{"a", "b", "c"}, {1, 1, 2}},
      {{"a"}, {2}},         {{"ab", "c", "de"}, {0, 1, 1, 0, 2}},
  };
  for (const auto& c : cases) {
    // Fresh tables and a fresh coach for each case, since setLesson replaces only the rows it
    // loads and leaves the coach's position alone.
    LessonTables tables;
    clsLessonCoach coach(tables);
    setLesson(tables, coach, c.rows);
    std::vector<int> got;
    for (std::size_t k = 0; k < c.states.size(); ++k) {
      EXPECT_TRUE(coach.KB_ActiveFlag) << c.rows[0] << " before call " << k;
      coach.SetState();
      got.push_back(coach.stateX);
    }
    EXPECT_EQ(got, c.states) << c.rows[0];
    EXPECT_FALSE(coach.KB_ActiveFlag);
    // At the end activeRow equals the number of rows, one past the last valid index, so it must
    // not be used to look up a row then.
    EXPECT_EQ(coach.activeRow, static_cast<int>(c.rows.size()));
    EXPECT_EQ(coach.x, 0);
  }
}

TEST(LessonCoach, PositionAfterFirstRowOfTwo) {
  LessonTables tables;
  clsLessonCoach coach(tables);
  setLesson(tables, coach, {"ab", "cd"});
  coach.SetState();
  EXPECT_EQ(coach.x, 1);
  coach.SetState();
  EXPECT_EQ(coach.activeRow, 1);
  EXPECT_EQ(coach.x, 0);
}

TEST(LessonCoach, SetStateAfterTheEndChangesNothing) {
  LessonTables tables;
  clsLessonCoach coach(tables);
  setLesson(tables, coach, {"a"});
  coach.SetState();
  coach.SetState();
  EXPECT_EQ(coach.stateX, 2);
  EXPECT_EQ(coach.activeRow, 1);
  EXPECT_EQ(coach.x, 0);
}

}  // namespace
}  // namespace keyloft
