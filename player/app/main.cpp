#include <QApplication>

#include "frmplayer.h"
#include "windowgone.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The content lies beside the program, wherever the folder was copied.
  frmPlayer window(frmPlayer::programFolder());
  window.start();
  windowgone::endWhenDestroyed(window);
  return app.exec();
}
