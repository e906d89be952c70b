#include <windows.h>

#include <QLockFile>

#include "singlecopy.h"

// "Local\" is the namespace of the user's session: another user's session,
// or a copy on the same machine under fast user switching, is not this one.
SingleCopy::SingleCopy(const QString& name) : path_(QStringLiteral("Local\\trainingsuite-") + name) {}

SingleCopy::~SingleCopy() {
  if (mutex_) CloseHandle(mutex_);
}

// Making the mutex is quick; nothing to do ahead of the check.
void SingleCopy::startCheck() {}

bool SingleCopy::anotherCopyRunning() {
  if (decided_) return another_;
  decided_ = true;
  const std::wstring name = path_.toStdWString();
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  // Kept either way: the first copy's handle is what keeps the name alive.
  another_ = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  mutex_ = mutex;
  // No mutex at all (an object of that name we may not open): the program
  // cannot tell, and starts.
  return another_;
}
