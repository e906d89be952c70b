#include <QApplication>

#include "playerwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The content lies beside the program, wherever the folder was copied.
  PlayerWindow window(PlayerWindow::programFolder());
  window.start();
  return app.exec();
}
