#include "singlecopy.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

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
  attempt_ = std::async(std::launch::async, [lock = lock_.get()] {
    return !lock->tryLock(0) && lock->error() == QLockFile::LockFailedError;
  });
}

bool SingleCopy::anotherCopyRunning() {
  if (decided_) return another_;
  startCheck();
  another_ = attempt_.get();
  decided_ = true;
  return another_;
}
