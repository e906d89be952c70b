#include <QApplication>

#include "frmplayer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The content lies beside the program, wherever the folder was copied.
  frmPlayer window(frmPlayer::programFolder());
  window.start();
  return app.exec();
}
