#include "singlecopy.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>

namespace {

// Only a lock that names a live process of this user on this machine keeps a
// copy out. Qt has already taken over the lock of a dead copy here; it keeps
// one that it cannot read, that names another machine, or that names a
// process it may not signal: another user's, which a dead copy's number may
// have gone to, and which is no copy of ours in any case.
bool heldByLiveCopy(const QLockFile& lock) {
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return false;
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  // The administrator may signal anyone: the owner tells.
  struct stat process {};
  const QByteArray proc = "/proc/" + QByteArray::number(pid);
  return ::stat(proc.constData(), &process) != 0 || process.st_uid == ::geteuid();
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

// A folder no one but this user can put a file in or take one from: the
// user's, and writable by nobody else. A link is not followed, since its
// target may be anyone's.
bool ownFolder(const QByteArray& dir) {
  struct stat st {};
  return ::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Where the lock lives: the user's runtime folder when it is the user's own,
// else a folder of the program's in the user's cache, made for the user alone.
// Never a shared folder such as /tmp, where another user could leave a lock
// that keeps the program from starting. Empty when neither can be had.
QString lockFolder(const QString& name) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && ownFolder(runtime)) return QFile::decodeName(runtime);
  QByteArray cache = qgetenv("XDG_CACHE_HOME");
  if (!cache.startsWith('/')) {
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) return {};
    cache = home + "/.cache";
  }
  const QByteArray dir = cache + '/' + QFile::encodeName(name.toLower());
  QDir().mkpath(QFile::decodeName(cache));
  ::mkdir(dir.constData(), 0700);
  struct stat st {};
  if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  if ((st.st_mode & 0777) != 0700 && ::chmod(dir.constData(), 0700) != 0) return {};
  return QFile::decodeName(dir);
}

}  // namespace

SingleCopy::SingleCopy(const QString& name) {
  const QString dir = lockFolder(name);
  if (!dir.isEmpty()) path_ = dir + u'/' + name + QStringLiteral(".lock");
}

SingleCopy::~SingleCopy() {
  // The attempt must be over before its lock goes.
  if (attempt_.valid()) attempt_.wait();
}

void SingleCopy::startCheck() {
  if (decided_ || attempt_.valid()) return;
  if (path_.isEmpty()) {
    // Nowhere a lock can be kept safely: a program that cannot tell starts.
    decided_ = true;
    return;
  }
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
  if (decided_) return another_;
  another_ = attempt_.get();
  decided_ = true;
  return another_;
}
