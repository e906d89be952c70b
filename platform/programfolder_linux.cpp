#include "programfolder.h"

#include <QCoreApplication>
#include <QFile>

namespace programfolder {

std::filesystem::path path() {
#ifdef __linux__
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
#endif
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace programfolder
