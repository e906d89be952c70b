#pragma once
// A native path as Qt names it, for tests that hand scratch folders to Qt.
#include <QFile>
#include <QString>
#include <filesystem>

namespace suitetest {

inline QString qtPath(const std::filesystem::path& p) {
  return QFile::decodeName(p.c_str());
}

}  // namespace suitetest
