#pragma once
// The names of one folder, for finding a file by a name that may differ in
// letter case (nameorder.h) without reading the folder again: a chapter of
// a hundred thousand items would otherwise be read whole for every
// description and subtitle looked up. Built once from a listing, in one
// pass; a lookup costs one key and a hash probe, however large the folder.
//
// Whether the index still tells the truth is the caller's to judge (the
// folder's stamp, below): this holds names only, and touches no file.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace chapterview {

class FolderIndex {
 public:
  FolderIndex() = default;
  // Every name of the folder, in any order.
  explicit FolderIndex(std::vector<std::string> names);

  // The names equal to `name` ignoring letter case, in listing order
  // (nameorder.h), the exact name among them.
  std::vector<std::string> matches(std::string_view name) const;
  std::size_t size() const { return names_.size(); }

 private:
  static std::uint64_t keyOf(std::string_view name);
  std::vector<std::string> names_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> byKey_;
};

// When a folder last changed, as the file system keeps it: a folder whose
// stamp differs from the one its index was built at has changed since.
struct FolderStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FolderStamp&) const = default;
};

// Whether a change could have come too soon after the stamp was read to
// show in it: the file system keeps times in coarse steps (two seconds on
// FAT), so an index built that soon after the folder's last change cannot
// vouch for a name it lacks. nowNs: the time the folder was read.
inline bool stampTooRecent(const FolderStamp& stamp, std::int64_t nowNs) {
  constexpr std::int64_t margin = 2'000'000'000;
  return nowNs - stamp.mtimeNs < margin;
}

}  // namespace chapterview
