#include <thread>

#include "file.h"
#include "win_common.h"
#include "writefault.h"

namespace files {

namespace {

HANDLE asHandle(void* h) {
  return static_cast<HANDLE>(h);
}

// The lock covers one byte far past any data: Windows locks are mandatory,
// and a lock over the data would stop other programs' reads.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

}  // namespace

File File::open(const std::string& path, Mode mode, std::error_code& ec) {
  ec.clear();
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;  // a folder opens too, to be told apart
  switch (mode) {
    case Mode::Read:
      break;
    case Mode::ReadAppend:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    case Mode::CreateNew:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;  // never opens what is there, a link included
      flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
      break;
  }
  File f;
  const HANDLE h =
      CreateFileW(win::wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ec = win::lastError();
    return f;
  }
  f.handle_ = h;
  f.append_ = mode == Mode::ReadAppend;
  return f;
}

File::~File() {
  close();
}

File::File(File&& other) noexcept : handle_(other.handle_), append_(other.append_) {
  other.handle_ = nullptr;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    append_ = other.append_;
    other.handle_ = nullptr;
  }
  return *this;
}

File::operator bool() const {
  return handle_ != nullptr;
}

void File::close() {
  if (handle_) CloseHandle(asHandle(handle_));
  handle_ = nullptr;
}

FileInfo File::info(std::error_code& ec) const {
  ec.clear();
  return win::infoFrom(asHandle(handle_), ec);
}

std::size_t File::readAt(char* into, std::size_t n, std::uint64_t offset, std::error_code& ec) const {
  ec.clear();
  std::size_t got = 0;
  while (got < n) {
    OVERLAPPED o = at(offset + got);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
    DWORD r = 0;
    if (!ReadFile(asHandle(handle_), into + got, chunk, &r, &o)) {
      const DWORD err = GetLastError();
      if (err != ERROR_HANDLE_EOF) ec = win::errorFrom(err);
      break;
    }
    if (r == 0) break;
    got += r;
  }
  return got;
}

bool File::write(std::string_view bytes, std::size_t& written, std::error_code& ec) {
  ec.clear();
  written = 0;
  while (written < bytes.size()) {
    const std::size_t room = writefault::room(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    if (room == 0) {
      ec = std::make_error_code(std::errc::no_space_on_device);
      return false;
    }
    DWORD n = 0;
    BOOL ok;
    if (append_) {
      // Both offsets all ones: at the end of the file, as it is when written.
      OVERLAPPED o{};
      o.Offset = 0xFFFFFFFF;
      o.OffsetHigh = 0xFFFFFFFF;
      ok = WriteFile(asHandle(handle_), bytes.data() + written, static_cast<DWORD>(room), &n, &o);
    } else {
      ok = WriteFile(asHandle(handle_), bytes.data() + written, static_cast<DWORD>(room), &n, nullptr);
    }
    if (!ok || n == 0) {
      ec = ok ? std::make_error_code(std::errc::no_space_on_device) : win::lastError();
      return false;
    }
    writefault::used(n);
    written += n;
  }
  return true;
}

bool File::truncate(std::uint64_t size, std::error_code& ec) {
  ec.clear();
  FILE_END_OF_FILE_INFO eof{};
  eof.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(asHandle(handle_), FileEndOfFileInfo, &eof, sizeof eof)) return true;
  ec = win::lastError();
  return false;
}

bool File::sync(std::error_code& ec) {
  ec.clear();
  if (FlushFileBuffers(asHandle(handle_))) return true;
  ec = win::lastError();
  return false;
}

File::Lock File::lock(bool exclusive, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  const DWORD how = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  for (;;) {
    OVERLAPPED o{};
    o.OffsetHigh = lockOffsetHigh;
    if (LockFileEx(asHandle(handle_), how, 0, 1, 0, &o)) return Lock::Held;
    const DWORD err = GetLastError();
    if (err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION) return Lock::Unsupported;
    if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) return Lock::Busy;
    if (std::chrono::steady_clock::now() >= until) return Lock::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string File::reopenName() const {
  return {};
}

}  // namespace files
