/*
 * Tells what a key meant by comparing two snapshots of the form, one from before the key and one
 * from after, and puts the result into words.
 */
#include "keyjudgement.h"

#include "lessonreport.h"

namespace keyloft {

// Counter_2 holds the right keys and Counter_1 the wrong ones. Both are copied even while
// KB_ActiveFlag is off, but expected then stays -1, as it does past the row's end or at an empty
// cell. Going through unsigned char keeps a byte such as 0xE4 at 228 where char is signed, so it
// can't be confused with -1.
DrillMoment momentOf(const frmKeyloft& form) {
  DrillMoment m;
  m.right = form.coach.Counter_2;
  m.wrong = form.coach.Counter_1;
  if (!form.coach.KB_ActiveFlag) return m;
  const auto* row = form.coach.currentRow();
  const auto x = static_cast<std::size_t>(form.coach.x);
  if (row && x < row->size() && !(*row)[x].empty()) m.expected = static_cast<unsigned char>((*row)[x][0]);
  return m;
}

// The expected character comes from the earlier snapshot, since the cursor may have moved on by
// the later one. Counts of 5 right and 2 wrong turning into 6 and 2 mean right, 5 and 3 mean
// wrong, and no change means the key wasn't judged.
std::optional<Judgement> judgementBetween(const DrillMoment& before, const DrillMoment& after, int typed) {
  if (after.right == before.right && after.wrong == before.wrong) return std::nullopt;
  return Judgement{after.right != before.right, typed, before.expected};
}

// A right key is announced without its character; only a wrong one names both, and a -1 in either
// field is handed on to reportCharacterName as it is.
std::string spokenJudgement(const Judgement& j) {
  if (j.right) return "right";
  return "wrong: typed " + reportCharacterName(j.typed) + ", expected " + reportCharacterName(j.expected);
}

}  // namespace keyloft
