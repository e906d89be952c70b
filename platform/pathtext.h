#pragma once
// Paths as the cores spell them (the system's bytes on Linux, UTF-8 on
// Windows) as Qt's text, and back. Qt's own QFile::encodeName speaks the
// ANSI code page on Windows, which would garble every name outside it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace pathtext {

inline QString toQt(const std::string& path) {
#ifdef _WIN32
  return QString::fromStdString(path);
#else
  return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

inline std::string fromQt(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace pathtext
