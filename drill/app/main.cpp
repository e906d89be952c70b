// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program, and keeps the student's runs in the desktop's data folder.
#include <QApplication>
#include <cstdlib>

#include "endsignal.h"
#include "historyfile.h"
#include "keyloftwindow.h"
#include "programfolder.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  keyloft::KeyloftWindow window;
  window.keepHistory(keyloft::historyPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  // Ended by the desktop (log-out, shut-down): closed as by its close box, so
  // an unfinished run is kept. quit() also ends a box's own event loop.
  endsignal::install(&window, [&window] {
    window.close();
    QCoreApplication::quit();
  });
  if (auto code = window.startUp(programfolder::path())) return *code;
  return app.exec();
}
