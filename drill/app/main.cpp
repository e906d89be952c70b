// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program.
#include <QApplication>
#include <QFile>

#include "keyloftwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  keyloft::KeyloftWindow window;
  // By its bytes: Qt's applicationDirPath goes through text and loses a folder
  // name that is not valid UTF-8 (then tt would be looked for in the working folder).
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  if (auto code = window.startUp(folder)) return *code;
  return app.exec();
}
