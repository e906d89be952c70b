/*
 * Turns counts of missed characters into the rows of a practice lesson. MissTotals sums and ranks
 * the misses; weakKeyRows takes that ranking, gives each key its own pool of words or letter
 * groups, and draws from the pools in rotation until enough rows are full. The ranking has to come
 * first, because each key's share is measured against the first entry. Nothing is random, so the
 * same totals and word list give the same rows.
 */
#include "weakkeys.h"

#include <algorithm>
#include <cctype>

#include "lessonfiles.h"
#include "lessonmaker.h"
#include "shippedtexts.h"

namespace keyloft {

namespace {

constexpr std::size_t rowLimit = maxLessonLineLength;

// The views point into the list, so its text must outlive them.
std::vector<std::string_view> splitWords(std::string_view list) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at]))) ++at;
    const std::size_t start = at;
    while (at < list.size() && !std::isspace(static_cast<unsigned char>(list[at]))) ++at;
    // A longer word could not fit even on a row of its own; the start check also drops the empty
    // piece after trailing blanks, so no word is empty.
    if (at > start && at - start <= rowLimit) words.push_back(list.substr(start, at - start));
  }
  return words;
}

// Words for one character, richest in the weak characters first. A capital
// letter takes the words that start with its small letter, capitalised.
std::vector<std::string> wordsFor(unsigned char key, const std::vector<std::string_view>& words,
                                  const std::vector<WeakKey>& all) {
  const bool capital = key >= 'A' && key <= 'Z';
  const char small = capital ? static_cast<char>(key - 'A' + 'a') : static_cast<char>(key);
  std::vector<std::pair<int, std::string>> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (capital ? w.front() != small : w.find(small) == std::string_view::npos) continue;
    std::string word(w);
    if (capital) word[0] = static_cast<char>(key);
    int rich = 0;
    // Each occurrence counts: with e and t weak, "tree" scores 3 and "the" 2.
    for (char c : word)
      for (const WeakKey& k : all) rich += static_cast<unsigned char>(c) == k.byte;
    found.emplace_back(rich, std::move(word));
  }
  // Stable, so equally rich words keep the list's order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

// Where no word fits: the character between home-row keys, in a few shapes.
std::vector<std::string> groupsFor(unsigned char key) {
  // For '7' and home key f the shapes are 77f, f7f, 7f7 and ff77.
  const char k = static_cast<char>(key);
  std::vector<std::string> out;
  for (const char* home : {"f", "j", "d", "k", "s", "l", "a"}) {
    const char h = home[0];
    out.push_back({k, k, h});
    out.push_back({h, k, h});
    out.push_back({k, h, k});
    out.push_back({h, h, k, k});
  }
  return out;
}

}  // namespace

void MissTotals::add(unsigned char expected, int count) {
  if (count > 0) totals_[expected] += count;
}

std::vector<WeakKey> MissTotals::weakest(std::size_t count) const {
  std::vector<WeakKey> keys;
  for (int b = 0; b < 256; ++b)
    if (totals_[b] > 0 && b != ' ' && rowByteClean(static_cast<unsigned char>(b)))
      keys.push_back({static_cast<unsigned char>(b), totals_[b]});
  // Bytes were gathered in rising order, and a stable sort keeps that order among equal totals.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const WeakKey& a, const WeakKey& b) { return a.misses > b.misses; });
  if (keys.size() > count) keys.resize(count);
  return keys;
}

std::vector<std::string> weakKeyRows(const std::vector<WeakKey>& keys, std::string_view wordList,
                                     std::size_t rows) {
  if (keys.empty() || rows == 0) return {};
  const auto words = splitWords(wordList);
  // Per key its material and a weight: the most missed comes three times as
  // often as one missed a third as much.
  struct Source {
    std::vector<std::string> items;
    std::size_t next = 0;
    int weight = 1;
  };
  std::vector<Source> sources;
  for (const WeakKey& k : keys) {
    Source s;
    s.items = wordsFor(k.byte, words, keys);
    if (s.items.empty()) s.items = groupsFor(k.byte);
    // Three times the key's share of the top count, rounded up: with misses 30, 11 and 5 the
    // weights are 3, 2 and 1. The first key must have the most misses, and more than zero, as it
    // is the divisor.
    s.weight = static_cast<int>(std::max<long long>(1, (3 * k.misses + keys[0].misses - 1) / keys[0].misses));
    sources.push_back(std::move(s));
  }
  std::vector<std::string> out;
  std::string row;
  for (std::size_t turn = 0; out.size() < rows; ++turn) {
    for (Source& s : sources) {
      for (int w = 0; w < s.weight && out.size() < rows; ++w) {
        // The index wraps, so a short pool repeats from its start.
        const std::string& item = s.items[s.next++ % s.items.size()];
        // The 1 is the joining space.
        if (!row.empty() && row.size() + 1 + item.size() > rowLimit) {
          out.push_back(std::move(row));
          row.clear();
          if (out.size() == rows) break;
        }
        if (!row.empty()) row += ' ';
        row += item;
      }
    }
  }
  return out;
}

std::string_view shippedWords() {
  return shipped::words;
}

}  // namespace keyloft
