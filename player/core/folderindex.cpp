/*
 * Files each name's position under a hash of its upper-cased form, so spellings differing only in
 * case meet under one key.
 */
#include "folderindex.h"

#include <algorithm>
#include <functional>

#include "nameorder.h"

namespace chapterview {

std::uint64_t FolderIndex::keyOf(std::string_view name) {
  // Must fold case as sameIgnoringCase does, or matches() would miss names.
  return std::hash<std::u32string>{}(upperCaseKey(name));
}

FolderIndex::FolderIndex(std::vector<std::string> names) : names_(std::move(names)) {
  byKey_.reserve(names_.size());
  // Positions, unlike pointers, still hold when the index is copied or moved.
  for (std::size_t i = 0; i < names_.size(); ++i)
    byKey_.emplace(keyOf(names_[i]), static_cast<std::uint32_t>(i));
}

std::vector<std::string> FolderIndex::matches(std::string_view name) const {
  std::vector<std::string> out;
  const auto [from, to] = byKey_.equal_range(keyOf(name));
  for (auto it = from; it != to; ++it) {
    const std::string& n = names_[it->second];
    if (sameIgnoringCase(n, name)) out.push_back(n);  // not a mere clash of hashes
  }
  // The multimap gives equal keys in no set order.
  sortAsListed(out);
  return out;
}

}  // namespace chapterview
