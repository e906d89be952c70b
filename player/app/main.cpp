#include <QApplication>

#include "displayplatform.h"
#include "playerwindow.h"

int main(int argc, char** argv) {
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  // The content lies beside the program, wherever the folder was copied.
  PlayerWindow window(PlayerWindow::programFolder());
  window.start();
  return app.exec();
}
