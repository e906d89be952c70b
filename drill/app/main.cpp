// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program.
#include <QApplication>
#include <QFile>

#include "keyloftwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  keyloft::KeyloftWindow window;
  const std::filesystem::path folder =
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  if (auto code = window.startUp(folder)) return *code;
  return app.exec();
}
