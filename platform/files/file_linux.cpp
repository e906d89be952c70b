#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "file.h"
#include "statinfo_linux.h"
#include "writefault.h"

namespace files {

namespace {

std::error_code lastError() {
  return {errno, std::generic_category()};
}

}  // namespace

File File::open(const std::string& path, Mode mode, std::error_code& ec) {
  ec.clear();
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::ReadAppend:
      flags |= O_RDWR | O_APPEND | O_CREAT;
      break;
    case Mode::CreateNew:
      flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
      break;
  }
  File f;
  int fd;
  do fd = ::open(path.c_str(), flags, 0600);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ec = lastError();
    return f;
  }
  // Non-blocking only to open a FIFO without a wait; reading a file is the
  // same either way, and a FIFO is refused by its kind.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.fd_ = fd;
  f.append_ = mode == Mode::ReadAppend;
  return f;
}

File::~File() {
  close();
}

File::File(File&& other) noexcept : fd_(other.fd_), append_(other.append_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    append_ = other.append_;
    other.fd_ = -1;
  }
  return *this;
}

File::operator bool() const {
  return fd_ >= 0;
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileInfo File::info(std::error_code& ec) const {
  ec.clear();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    ec = lastError();
    return {};
  }
  return infoFromStat(st);
}

std::size_t File::readAt(char* into, std::size_t n, std::uint64_t offset, std::error_code& ec) const {
  ec.clear();
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, into + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ec = lastError();
      break;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

bool File::write(std::string_view bytes, std::size_t& written, std::error_code& ec) {
  ec.clear();
  written = 0;
  while (written < bytes.size()) {
    const std::size_t room = writefault::room(bytes.size() - written);
    if (room == 0) {
      ec = std::make_error_code(std::errc::no_space_on_device);
      return false;
    }
    const ssize_t n = ::write(fd_, bytes.data() + written, room);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ec = n == 0 ? std::make_error_code(std::errc::no_space_on_device) : lastError();
      return false;
    }
    writefault::used(static_cast<std::size_t>(n));
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::truncate(std::uint64_t size, std::error_code& ec) {
  ec.clear();
  if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return true;
  ec = lastError();
  return false;
}

bool File::sync(std::error_code& ec) {
  ec.clear();
  if (::fsync(fd_) == 0) return true;
  ec = lastError();
  return false;
}

File::Lock File::lock(bool exclusive, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  const int how = exclusive ? LOCK_EX : LOCK_SH;
  for (;;) {
    if (::flock(fd_, how | LOCK_NB) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK)
      return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS ? Lock::Unsupported : Lock::Busy;
    if (std::chrono::steady_clock::now() >= until) return Lock::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string File::reopenName() const {
  return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : std::string();
}

}  // namespace files
