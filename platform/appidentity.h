#pragma once
// How the desktop tells a program's windows apart and matches them to the
// program's menu entry (docks, task bars, the start-up notice): the class X
// gives its windows, which the entry names as StartupWMClass, and the
// desktop file name, which is the entry's on Wayland. Both hold whatever
// name the program was started by (/usr/bin/keyloft is a link).
#include <QGuiApplication>

namespace appidentity {

// `program` as the deliverable names it: "Keyloft", "Chapterview". Called
// once the application object exists, before the first window.
inline void set(const char* program) {
  const QString name = QString::fromLatin1(program);
  QCoreApplication::setApplicationName(name);
  QGuiApplication::setDesktopFileName(QStringLiteral(SUITE_APP_ID_PREFIX ".") + name);
}

}  // namespace appidentity
