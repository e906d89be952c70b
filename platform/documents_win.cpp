#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <QString>

#include "documents.h"

namespace documents {

// The document's own default action ("open"), as Explorer's double-click
// gives it: the student's PDF viewer, whichever that is. The path is UTF-8.
void open(const std::string& path) {
  const std::wstring wide = QString::fromStdString(path).toStdWString();
  ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace documents
