#include <QApplication>

#include "displayplatform.h"
#include "frmplayer.h"

int main(int argc, char** argv) {
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  // The content lies beside the program, wherever the folder was copied.
  frmPlayer window(frmPlayer::programFolder());
  window.start();
  return app.exec();
}
