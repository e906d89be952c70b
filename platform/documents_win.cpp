#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <QObject>
#include <QString>

#include "documents.h"

namespace documents {

// The document's own default action ("open"), as Explorer's double-click
// gives it: the student's PDF viewer, whichever that is. The path is UTF-8.
// ShellExecuteW answers once the viewer has been started or refused.
void open(const std::string& path, QObject* context, std::function<void()> cannotOpen) {
  const std::wstring wide = QString::fromStdString(path).toStdWString();
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // 32 and below are the failures (no program for the type, no file, ...).
  if (result <= 32 && cannotOpen) QMetaObject::invokeMethod(context, cannotOpen, Qt::QueuedConnection);
}

}  // namespace documents
