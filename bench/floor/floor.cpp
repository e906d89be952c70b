// The least a Qt Widgets program of the drill's kind shows: a window whose
// client is 989 x 184 with a menu bar and one line of text. The start-up of
// the real programs is quoted against it. Variants, chosen at build time so
// that every program reads no command line, show what single choices cost:
//   FLOOR_EMPTY   a bare window, no menu bar, no text (no font set-up)
//   FLOOR_LABELS  plus 222 QLabel cells, a board made of widgets
//   FLOOR_PLAYER  plus a QMediaPlayer made at start
//   FLOOR_VIDEO   plus a QVideoWidget made at start
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#if defined(FLOOR_PLAYER)
#include <QMediaPlayer>
#endif
#if defined(FLOOR_VIDEO)
#include <QVideoWidget>
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
#if defined(FLOOR_EMPTY)
  QWidget window;
  window.resize(989, 184);
#else
  QMainWindow window;
  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
  menu->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
  auto* client = new QWidget;
  client->setFixedSize(989, 184);
  auto* text = new QLabel(QStringLiteral("Type the row shown above, then press the next key."), client);
  text->move(8, 8);
#if defined(FLOOR_LABELS)
  for (int i = 0; i < 222; ++i) {
    auto* cell = new QLabel(QString(QChar(u'a' + i % 26)), client);
    cell->setGeometry(8 + (i % 70) * 13, 40 + (i / 70) * 30, 13, 25);
  }
#endif
#if defined(FLOOR_VIDEO)
  auto* video = new QVideoWidget(client);
  video->setGeometry(600, 40, 320, 120);
#endif
  window.setCentralWidget(client);
#endif
#if defined(FLOOR_PLAYER)
  QMediaPlayer player;
#endif
  window.show();
  return app.exec();
}
