#include "singlecopy.h"

#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

namespace {

// Only a lock that names a live process on this machine keeps a copy out.
// Qt has already taken over the lock of a dead copy here; it keeps one that
// it cannot read, or that names another machine.
bool heldByLiveCopy(const QLockFile& lock) {
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return false;
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether another copy holds the lock; otherwise the lock is ours, or, where
// something that is no lock file is in its place, the program starts without.
bool takeLock(QLockFile& lock, const QString& path) {
  if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError) return false;
  if (heldByLiveCopy(lock)) return true;
  // An empty or garbled file, another machine's lock, a link to nowhere:
  // no copy can be holding it, so it goes. A folder is left alone.
  const QFileInfo there(path);
  if (there.isSymLink() || there.isFile()) {
    QFile::remove(path);
    if (lock.tryLock(0)) return false;
  }
  return lock.error() == QLockFile::LockFailedError && heldByLiveCopy(lock);
}

QString runtimeFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return dir.isEmpty() ? QDir::tempPath() : dir;
}

}  // namespace

SingleCopy::SingleCopy(const QString& name)
    : path_(runtimeFolder() + u'/' + name + QStringLiteral(".lock")) {}

SingleCopy::~SingleCopy() {
  // The attempt must be over before its lock goes.
  if (attempt_.valid()) attempt_.wait();
}

void SingleCopy::startCheck() {
  if (decided_ || attempt_.valid()) return;
  lock_ = std::make_unique<QLockFile>(path_);
  // The default treats a lock older than 30 s as stale even while its owner
  // runs; only a dead owner may make it stale here.
  lock_->setStaleLockTime(0);
  attempt_ =
      std::async(std::launch::async, [lock = lock_.get(), path = path_] { return takeLock(*lock, path); });
}

bool SingleCopy::anotherCopyRunning() {
  if (decided_) return another_;
  startCheck();
  another_ = attempt_.get();
  decided_ = true;
  return another_;
}
