#pragma once
// What a judged key meant, told apart from the form's counts before and
// after the key: right, or wrong with the characters typed and expected. The
// windows pass it on (the keyboard flashes a wrong key, a screen reader says
// it); the judging itself stays the form's.
#include <optional>
#include <string>

#include "frmkeyloft.h"

namespace keyloft {

struct DrillMoment {
  int right = 0, wrong = 0;
  int expected = -1;  // the code-page byte expected next; -1 when none is
};

DrillMoment momentOf(const frmKeyloft& form);

struct Judgement {
  bool right = false;
  int typed = -1;  // code-page byte, -1 for a character outside the code page
  int expected = -1;
};

// The key typed between the two moments, when it was judged.
std::optional<Judgement> judgementBetween(const DrillMoment& before, const DrillMoment& after, int typed);

// "right", or "wrong: typed x, expected j" (blanks by name); UTF-8.
std::string spokenJudgement(const Judgement& judgement);

}  // namespace keyloft
