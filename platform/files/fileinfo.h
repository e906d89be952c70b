#pragma once
// What a path names, as the system says: its kind, size, modification time
// and identity. Links are followed, so a link to a file counts as the file.
//
// Errors are std::error_code values of the generic category on both systems
// (a Windows error is given as the errno-like condition nearest to it), so
// a caller compares them with std::errc and gets the same sentence from
// message() everywhere.
#include <cstdint>
#include <string>
#include <system_error>

namespace files {

enum class Kind { Missing, File, Folder, Other };

// Two open files or paths are one file when their identities are equal:
// device and inode on Linux, volume serial and file index on Windows.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

struct FileInfo {
  Kind kind = Kind::Missing;
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;  // since 1970-01-01 UTC
  FileId id;
};

// Kind Missing with no_such_file_or_directory (or not_a_directory) when
// nothing is there; another error leaves the kind Missing as well.
FileInfo fileInfo(const std::string& path, std::error_code& ec);

inline FileInfo fileInfo(const std::string& path) {
  std::error_code ignored;
  return fileInfo(path, ignored);
}

}  // namespace files
