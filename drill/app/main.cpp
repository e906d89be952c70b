// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program.
#include <QApplication>

#include "keyloftwindow.h"
#include "programfolder.h"
#include "windowgone.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  keyloft::KeyloftWindow window;
  if (auto code = window.startUp(programfolder::path())) return *code;
  windowgone::endWhenDestroyed(window);
  return app.exec();
}
