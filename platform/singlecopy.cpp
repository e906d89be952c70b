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

SingleCopy::~SingleCopy() = default;

bool SingleCopy::anotherCopyRunning() {
  if (decided_) return another_;
  decided_ = true;
  lock_ = std::make_unique<QLockFile>(path_);
  // The default treats a lock older than 30 s as stale even while its owner
  // runs; only a dead owner may make it stale here.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return another_ = false;
  another_ = lock_->error() == QLockFile::LockFailedError;
  return another_;
}
