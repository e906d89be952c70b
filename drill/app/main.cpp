// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program.
#include <QApplication>

#include "displayplatform.h"
#include "keyloftwindow.h"
#include "programfolder.h"

int main(int argc, char** argv) {
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  keyloft::KeyloftWindow window;
  if (auto code = window.startUp(programfolder::path())) return *code;
  return app.exec();
}
