#pragma once
// keyloft-make --weak-keys: a practice lesson for the characters the student
// missed most over the whole run history. Rows hold real words rich in those
// characters, from the word list shipped inside the tool; a character no
// word holds (a digit, a sign) gets groups of itself between home-row keys.
// The most missed character comes up most often.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keyloft {

struct WeakKey {
  unsigned char byte = 0;
  long long misses = 0;
};

// Totals of misses per expected character, as the history gives them.
class MissTotals {
 public:
  void add(unsigned char expected, int count);
  // The characters missed most, most first (ties: the lower byte), at most
  // `count`; only characters a lesson row can hold, and never the space.
  std::vector<WeakKey> weakest(std::size_t count) const;

 private:
  long long totals_[256] = {};
};

// The lesson's rows (code-page bytes, at most 39 each): `rows` of them.
std::vector<std::string> weakKeyRows(const std::vector<WeakKey>& keys, std::string_view wordList,
                                     std::size_t rows);

// The shipped word list: one lowercase word after another, spaces between.
std::string_view shippedWords();

}  // namespace keyloft
