/*
 * Tests by a decode and encode round trip whether Qt can spell a path, else names it through a
 * descriptor that one object owns.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <utility>

#include "nativefile.h"

namespace nativefile {

OpenName::OpenName(const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  name_ = QFile::decodeName(bytes);
  if (QFile::encodeName(name_) == bytes) return;
  // An open descriptor is reachable under a name that is plain text.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fd_ = fd;
  // Descriptor 7 gives "/proc/self/fd/7", which means this file only inside this process and until
  // release() closes it.
  name_ = QStringLiteral("/proc/self/fd/%1").arg(fd);
}

OpenName::~OpenName() {
  release();
}

OpenName::OpenName(OpenName&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

OpenName& OpenName::operator=(OpenName&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be closed before fd_ is overwritten, or it would leak.
    release();
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void OpenName::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace nativefile
