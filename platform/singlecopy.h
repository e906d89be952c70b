#pragma once
// One running copy of a program per user: a lock file in a folder of the
// user's own (the runtime folder, else one in the user's cache), never beside
// the program (its folder may be a read-only disc) nor in a shared folder. On
// Windows a named mutex of the user's session, which the system lets go
// with the process however it ends.
// The lock of a copy that crashed is stale and taken over, and so is one that
// cannot be read or names another machine; a running copy's lock is never
// taken, however long it has run.
#include <QString>
#include <future>
#include <memory>

class QLockFile;

class SingleCopy {
 public:
  // `name` names the program; the lock file is <runtime folder>/<name>.lock,
  // else <cache>/<name in lower case>/<name>.lock.
  explicit SingleCopy(const QString& name);
  ~SingleCopy();
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  // Starts taking the lock on a thread of its own: the lock file is synced to
  // disk, which can take tens of milliseconds where the runtime folder is not
  // in memory, and start-up should not wait for it while it builds its window.
  void startCheck();

  // Takes the lock (or waits for startCheck's attempt) and keeps it for this
  // object's life. True when another live process holds it. A folder that
  // cannot hold a lock file counts as no other copy: a program that cannot
  // tell starts.
  bool anotherCopyRunning();

  // Empty when no folder of the user's own could be had.
  QString lockPath() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  std::future<bool> attempt_;
  void* mutex_ = nullptr;  // Windows: the mutex's handle
  bool decided_ = false, another_ = false;
};
