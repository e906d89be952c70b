// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program, and keeps the student's runs in the desktop's data folder.
#include <QApplication>
#include <cstdlib>

#include "historyfile.h"
#include "keyloftwindow.h"
#include "programfolder.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  keyloft::KeyloftWindow window;
  window.keepHistory(keyloft::historyPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  if (auto code = window.startUp(programfolder::path())) return *code;
  return app.exec();
}
