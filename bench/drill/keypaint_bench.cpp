// One key through the whole drill window on the offscreen platform: the key
// event handed to the window system interface, as the platform delivers a
// key, until the cells it changed have painted. The floor is a window of
// the same client size that, for each key, repaints the rectangles the
// drill window's boards painted for that key (recorded in a first,
// untimed pass over the lesson), each filled with one character, and does
// nothing else. Keys alternate between the floor and the drill along the
// whole lesson, so row ends count at their true share.
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "boardwidget.h"
#include "compare.h"
#include "frmkeyloft.h"
#include "keyloftwindow.h"
#include "lessonfixture.h"
#include "paintcounter.h"

namespace {

// The cell rectangles each key of the lesson changes, in window units,
// found by typing the lesson on a headless form: as the boards report them
// (what the window repaints), and net, the cells that differ after the key
// from before it (what a key must repaint at the least).
struct KeyRects {
  std::vector<std::vector<QRect>> reported, net;
};

bool sameLook(const keyloft::Cell& a, const keyloft::Cell& b) {
  return a.rect == b.rect && a.backColour == b.backColour && a.textColour == b.textColour &&
         a.font == b.font && a.border == b.border && a.visible == b.visible && a.caption == b.caption;
}

KeyRects changedRects(const bench::LessonFixture& lesson, int keys) {
  suitetest::FakePlatform platform;
  keyloft::frmKeyloft form(platform);
  form.create();
  if (!form.load(lesson.folder())) std::abort();
  const std::vector<keyloft::Board*> boards = {&form.lblMessage0, &form.lblFromCoach7, &form.lblFromStudent8,
                                               &form.lblMessage1};
  KeyRects out;
  std::vector<QRect> reported;
  auto toQRect = [](const keyloft::Rect& r) { return QRect(r.left, r.top, r.width, r.height); };
  for (keyloft::Board* b : boards)
    b->setListener([&reported, &toQRect, b](int i) { reported.push_back(toQRect(b->cell(i).rect)); });
  std::string text;
  for (const auto& row : lesson.rows()) text += row;
  for (int k = 0; k < keys; ++k) {
    std::vector<std::vector<keyloft::Cell>> before;
    for (keyloft::Board* b : boards) before.push_back(b->cells());
    reported.clear();
    const char c = text[static_cast<std::size_t>(k)];
    form.keyDown(bench::virtualKey(c), 0);
    form.keyPress(static_cast<unsigned char>(c));
    form.keyUp(bench::virtualKey(c), 0);
    form.textBox2KeyUp(bench::virtualKey(c), 0);
    out.reported.push_back(reported);
    std::vector<QRect> net;
    for (std::size_t b = 0; b < boards.size(); ++b)
      for (int i = 0; i < boards[b]->size(); ++i)
        if (!sameLook(before[b][static_cast<std::size_t>(i)], boards[b]->cell(i)))
          net.push_back(toQRect(boards[b]->cell(i).rect));
    out.net.push_back(net);
  }
  return out;
}

class FloorWindow : public QWidget {
 public:
  explicit FloorWindow(std::vector<std::vector<QRect>> perKey) : perKey_(std::move(perKey)) {
    setFixedSize(989, 184);
    setFocusPolicy(Qt::StrongFocus);
    font_.setFamily(QStringLiteral("Liberation Sans"));
    font_.setPixelSize(16);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    current_ = &perKey_[next_++ % perKey_.size()];
    text_ = e->text();
    for (const QRect& r : *current_) update(r);
  }
  // The least a cell can cost: a fill and a character laid out once.
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    if (!current_) return;
    p.setFont(font_);
    auto it = laidOut_.find(text_);
    if (it == laidOut_.end()) it = laidOut_.insert(text_, QStaticText(text_));
    for (const QRect& r : *current_) {
      if (!e->region().intersects(r)) continue;
      p.fillRect(r, QColor(192, 255, 192));
      p.drawStaticText(r.topLeft(), *it);
    }
  }

 private:
  std::vector<std::vector<QRect>> perKey_;
  const std::vector<QRect>* current_ = nullptr;
  std::size_t next_ = 0;
  QString text_;
  QFont font_;
  QHash<QString, QStaticText> laidOut_;
};

// Records, for the key being typed, the rectangles the drill window's
// boards paint, in the coordinates of its client area.
class BoardPaints : public QObject {
 public:
  explicit BoardPaints(QWidget* client) : client_(client) {}
  std::vector<QRect>* current = nullptr;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (current && e->type() == QEvent::Paint)
      if (auto* board = dynamic_cast<keyloft::BoardWidget*>(o)) {
        const QPoint origin = board->mapTo(client_, QPoint(0, 0));
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
          current->push_back(r.translated(origin));
      }
    return false;
  }

 private:
  QWidget* client_;
};

using bench::PaintCounter;

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::LessonFixture lesson;
  std::string text;
  for (const auto& row : lesson.rows()) text += row;
  // The last key ends the lesson; it stays out so that every key is judged.
  const int keys = static_cast<int>(text.size()) - 1;
  // An optional first argument types fewer keys (for a profiler run).
  const int rounds = argc > 1 ? std::min(std::atoi(argv[1]), keys - 1) : keys - 1;
  const KeyRects rects = changedRects(lesson, keys);
  double reportedCells = 0, netCells = 0;
  for (int k = 0; k < keys; ++k) {
    reportedCells += static_cast<double>(rects.reported[static_cast<std::size_t>(k)].size());
    netCells += static_cast<double>(rects.net[static_cast<std::size_t>(k)].size());
  }

  PaintCounter counter;
  app.installEventFilter(&counter);
  // One key as the platform delivers it, to the window's focus widget, then
  // the posted repaints delivered, as the event loop would do next.
  long unpainted = 0;
  auto type = [&](QWidget& w, char c) {
    const long before = counter.paints;
    QTest::keyClick(w.windowHandle(), c);
    for (int i = 0; i < 20 && counter.paints == before; ++i) QApplication::processEvents();
    if (counter.paints == before) ++unpainted;
  };
  auto exposed = [](QWidget& w) {
    w.show();
    if (QTest::qWaitForWindowExposed(&w)) return true;
    std::fprintf(stderr, "keypaint_bench: a window was never exposed\n");
    return false;
  };

  auto started = [&](keyloft::KeyloftWindow& drill) {
    if (const auto code = drill.startUp(lesson.folder())) {
      std::fprintf(stderr, "keypaint_bench: the drill window did not start (exit code %d)\n", *code);
      return false;
    }
    return exposed(drill);
  };

  // First pass, untimed: what the drill window's boards paint for each key.
  std::vector<std::vector<QRect>> painted(static_cast<std::size_t>(keys));
  {
    keyloft::KeyloftWindow recorder;
    if (!started(recorder)) return 1;
    BoardPaints paints(recorder.client());
    app.installEventFilter(&paints);
    for (int k = 0; k < rounds; ++k) {
      paints.current = &painted[static_cast<std::size_t>(k)];
      type(recorder, text[static_cast<std::size_t>(k)]);
    }
    app.removeEventFilter(&paints);
  }
  double paintedRects = 0;
  for (const auto& p : painted) paintedRects += static_cast<double>(p.size());

  // Second pass, timed, with a drill window of its own (one copy runs at a
  // time): the floor, the drill, and a floor that repaints only the cells
  // that differ after each key, to show what the boards need at the least.
  keyloft::KeyloftWindow drill;
  if (!started(drill)) return 1;
  FloorWindow floor(painted), netFloor(rects.net);
  if (!exposed(floor) || !exposed(netFloor)) return 1;
  // A key goes to its window's focus widget whether or not the window is the
  // active one, so every window keeps its focus and no key pays for a change
  // of the active window.
  floor.setFocus();
  netFloor.setFocus();
  int drillKey = 0, floorKey = 0, netKey = 0;
  bench::printHeader();
  bench::compare({{"floor: the rectangles the drill's boards paint, repainted per key",
                   {},
                   [&] { type(floor, text[static_cast<std::size_t>(floorKey++)]); },
                   1,
                   ""},
                  {"drill window: key event to painted cells",
                   {},
                   [&] { type(drill, text[static_cast<std::size_t>(drillKey++)]); },
                   1,
                   "<= 1.5 x floor and < 200 us"},
                  {"reference: only the cells that differ after the key, repainted",
                   {},
                   [&] { type(netFloor, text[static_cast<std::size_t>(netKey++)]); },
                   1,
                   ""}},
                 rounds);
  std::printf(
      "\n%d keys; per key the boards report %.1f changed cells, %.1f differ after it, and the window's"
      " boards paint %.1f rectangles; %ld keys painted nothing.\n",
      rounds, reportedCells / keys, netCells / keys, paintedRects / rounds, unpainted);
  return 0;
}
