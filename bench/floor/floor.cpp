// The least a Qt Widgets program of the drill's kind shows: a window whose
// client is 989 x 184 with a menu bar and one line of text. The start-up of
// the real programs is quoted against it. Variants, chosen at build time so
// that every program reads no command line, show what single choices cost:
//   FLOOR_EMPTY   a bare window, no menu bar, no text (no font set-up)
//   FLOOR_LABELS  plus 222 QLabel cells, a board made of widgets
//   FLOOR_PLAYER  plus a QMediaPlayer made at start
//   FLOOR_VIDEO   plus a QVideoWidget made at start
//   FLOOR_LINKED  linked with Qt Multimedia and its widgets, none of it used
//                 at start: what the loading of those libraries alone costs
//   FLOOR_TONE    plus a 20 ms tone at start, played on a thread of its own
//                 through Qt Multimedia's audio output
//   FLOOR_TONE_LATE  the same tone, started once the window has painted
//   FLOOR_TONE_SIMPLE  the same tone through the sound server's simple API,
//                 opened by name on a thread of its own: the lightest tone
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#if defined(FLOOR_PLAYER)
#include <QMediaPlayer>
#endif
#if defined(FLOOR_VIDEO) || defined(FLOOR_LINKED)
#include <QVideoWidget>
#endif
#if defined(FLOOR_LINKED)
#include <QMediaPlayer>
#endif
#if defined(FLOOR_TONE) || defined(FLOOR_TONE_LATE)
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#endif

#if defined(FLOOR_TONE_SIMPLE)
#include <dlfcn.h>
#include <pulse/simple.h>

#include <QByteArray>
#include <thread>

namespace {

// The tone as the drill plays it: the library opened by name, one stream
// kept open, the tone and a buffer's silence after it.
class SimpleTone {
 public:
  SimpleTone()
      : thread_([this] {
          void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
          if (!lib) return;
          auto open = reinterpret_cast<decltype(&pa_simple_new)>(dlsym(lib, "pa_simple_new"));
          auto write = reinterpret_cast<decltype(&pa_simple_write)>(dlsym(lib, "pa_simple_write"));
          close_ = reinterpret_cast<decltype(&pa_simple_free)>(dlsym(lib, "pa_simple_free"));
          if (!open || !write || !close_) return;
          const pa_sample_spec spec{.format = PA_SAMPLE_S16LE, .rate = 48000, .channels = 1};
          int error = 0;
          stream_ =
              open(nullptr, "floor", PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr, nullptr, &error);
          if (!stream_) return;
          const QByteArray samples(48000 * 2 / 50 * 6, 0);
          write(stream_, samples.constData(), static_cast<size_t>(samples.size()), &error);
        }) {}
  ~SimpleTone() {
    thread_.join();
    if (stream_) close_(stream_);
  }

 private:
  pa_simple* stream_ = nullptr;
  decltype(&pa_simple_free) close_ = nullptr;
  std::thread thread_;
};

}  // namespace
#endif

#if defined(FLOOR_TONE) || defined(FLOOR_TONE_LATE)
namespace {

// A tone on a thread of its own, as the drill's start-up tone is played.
void startTone(QThread& tones) {
  auto* worker = new QObject;
  worker->moveToThread(&tones);
  QObject::connect(&tones, &QThread::finished, worker, &QObject::deleteLater);
  tones.start();
  QMetaObject::invokeMethod(
      worker,
      [worker] {
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, worker);
        auto* samples = new QBuffer(worker);
        samples->setData(QByteArray(44100 * 2 / 50, 0));
        samples->open(QIODevice::ReadOnly);
        sink->start(samples);
      },
      Qt::QueuedConnection);
}

// Starts the tone after the first paint of the watched widget.
class AfterFirstPaint : public QObject {
 public:
  explicit AfterFirstPaint(QThread& tones) : tones_(tones) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !started_) {
      started_ = true;
      QTimer::singleShot(0, this, [this] { startTone(tones_); });
    }
    return false;
  }

 private:
  QThread& tones_;
  bool started_ = false;
};

}  // namespace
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
#if defined(FLOOR_LINKED)
  // Never true: it only keeps both libraries among the program's needs.
  if (argc > 99) {
    new QMediaPlayer(&window);
    new QVideoWidget(&window);
  }
#endif
#if defined(FLOOR_TONE)
  QThread tones;
  startTone(tones);
#elif defined(FLOOR_TONE_SIMPLE)
  const SimpleTone tone;
#elif defined(FLOOR_TONE_LATE)
  QThread tones;
  AfterFirstPaint late(tones);
  window.installEventFilter(&late);
#endif
  window.show();
  const int code = app.exec();
#if defined(FLOOR_TONE) || defined(FLOOR_TONE_LATE)
  tones.quit();
  tones.wait();
#endif
  return code;
}
