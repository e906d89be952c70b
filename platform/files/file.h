#pragma once
// An open file: reads at an offset, appends, a bounded lock between
// programs, truncation, and the identity of what was opened.
//
// Opening never waits: a FIFO or a device in a file's place opens without
// blocking (Linux) and shows as Kind::Other in info(), so a caller can
// refuse it. On Windows every handle shares reading, writing and deletion,
// so a file open here can still be read by others and be replaced by an
// atomic rename; the lock is on a byte far past any data, so it keeps other
// lockers out and never blocks a reader.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "fileinfo.h"

namespace files {

class File {
 public:
  enum class Mode {
    Read,        // reading only; the file must be there
    ReadAppend,  // reading, and every write lands at the end; made when missing (0600)
    CreateNew,   // writing a file that must not exist yet; a link in its place is not followed
  };
  enum class Lock { Held, Busy, Unsupported };

  static File open(const std::string& path, Mode mode, std::error_code& ec);

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  explicit operator bool() const;
  void close();

  FileInfo info(std::error_code& ec) const;
  // Up to n bytes from the offset; fewer at the end, 0 past it or on error.
  std::size_t readAt(char* into, std::size_t n, std::uint64_t offset, std::error_code& ec) const;
  // Writes every byte (at the end in ReadAppend mode, else in sequence);
  // `written` says how far it got when it fails.
  bool write(std::string_view bytes, std::size_t& written, std::error_code& ec);
  bool truncate(std::uint64_t size, std::error_code& ec);
  bool sync(std::error_code& ec);
  // Waits at most `patience` for the lock, shared or exclusive; released at
  // close. Unsupported: the file system keeps no locks.
  Lock lock(bool exclusive, std::chrono::milliseconds patience);
  // A name that opens this same file again and is plain ASCII whatever the
  // bytes of the file's own name (/proc/self/fd/N on Linux), for a library
  // that takes names as text only; empty where every name is text already
  // (Windows).
  std::string reopenName() const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  bool append_ = false;
};

// For tests of what a full disc does: from now on, writes through File stop
// with no_space_on_device once `bytes` more bytes were written, after
// writing what fits. A negative value ends the fault.
void failWritesAfterForTests(std::int64_t bytes);

}  // namespace files
