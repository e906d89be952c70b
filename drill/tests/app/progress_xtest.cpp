// Help > Progress on a real X server after two runs typed through it: the
// chart's points and the keyboard's colours are checked on the screen's own
// pixels, so what is tested is what the student sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "dialogs.h"
#include "historyfile.h"
#include "keyboardpicture.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "patience.h"
#include "progresswindow.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

void xdotool(const QStringList& args) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

void clickAt(QPoint global) {
  xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
         tolerance;
}

// Whether a pixel of this colour lies within `radius` of the point.
bool colourAround(const QImage& screen, QPoint at, QColor colour, int radius = 3) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (near(screen.pixelColor(at + QPoint(dx, dy)), colour)) return true;
  return false;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(runtime_.isValid() && data_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    dialogs::setResponder({[](const QString&, const QString& text, dialogs::Icon) {
                             ADD_FAILURE() << "unexpected box: " << text.toStdString();
                           },
                           nullptr});
  }
  void TearDown() override { dialogs::setResponder({}); }

  std::filesystem::path historyFile() const {
    return std::filesystem::path(QFile::encodeName(data_.path()).toStdString()) / "keyloft" / "history.jsonl";
  }

  // One run of the program: the lesson typed through the X server as given,
  // with the stopwatch moved on by `seconds` after the first key.
  void typeRun(const LessonFolder& lesson, const QString& keys, int seconds) {
    KeyloftWindow w;
    w.keepHistory(historyFile());
    ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, suitetest::patienceMs));
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), keys.left(1)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form().coach.x == 1; }));
    for (int i = 0; i < seconds; ++i) w.form().timer3Tick();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), keys.mid(1)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.form().coach.KB_ActiveFlag; }));
    w.close();
  }

  QTemporaryDir runtime_, data_;
};

TEST_F(Progress, ChartAndKeyboardShowTwoRunsOnTheScreen) {
  LessonFolder lesson("asdfg\r\n");
  // f missed twice (h both times), g once (t): f is the most missed key.
  typeRun(lesson, QStringLiteral("asdhg"), 10);
  typeRun(lesson, QStringLiteral("asdht"), 5);
  std::size_t runs = 0;
  scanHistoryFile(historyFile(), [&](const RunRecord&) { ++runs; });
  ASSERT_EQ(runs, 2u);

  KeyloftWindow w;
  w.keepHistory(historyFile());
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, suitetest::patienceMs));
  // Help, then Progress, with the mouse.
  QMenuBar* bar = w.menuBar();
  QAction* help = w.findChild<QMenu*>(QStringLiteral("mnuHelp"))->menuAction();
  clickAt(bar->mapToGlobal(bar->actionGeometry(help).center()));
  auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuHelp"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
  QAction* progress = w.findChild<QAction*>(QStringLiteral("mnuProgress"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, suitetest::patienceMs));
  clickAt(menu->mapToGlobal(menu->actionGeometry(progress).center()));

  ASSERT_TRUE(QTest::qWaitFor([&] { return w.progressWindow() != nullptr; }));
  auto* p = dynamic_cast<ProgressWindow*>(w.progressWindow());
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p->status()->text() == QStringLiteral("2 runs of this lesson"); }))
      << p->status()->text().toStdString();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p, suitetest::patienceMs));
  ASSERT_EQ(p->speedSeries()->count(), 2);
  ASSERT_EQ(p->accuracySeries()->count(), 2);
  // Run one: 4 right of 5 in 10 s; run two: 3 of 5 in 5 s.
  EXPECT_DOUBLE_EQ(p->speedSeries()->at(0).y(), 30.0);
  EXPECT_DOUBLE_EQ(p->speedSeries()->at(1).y(), 60.0);
  EXPECT_DOUBLE_EQ(p->accuracySeries()->at(0).y(), 80.0);
  EXPECT_DOUBLE_EQ(p->accuracySeries()->at(1).y(), 60.0);
  QTest::qWait(300);  // the chart lays itself out and paints after it is shown

  const QImage screen = p->screen()->grabWindow(0).toImage();
  QChartView* view = p->chartView();
  auto onScreen = [&](QLineSeries* series, int i) {
    const QPointF scene = view->chart()->mapToPosition(series->at(i), series);
    return view->viewport()->mapToGlobal(view->mapFromScene(scene));
  };
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(colourAround(screen, onScreen(p->speedSeries(), i), ProgressWindow::speedColour()))
        << "speed point " << i;
    EXPECT_TRUE(colourAround(screen, onScreen(p->accuracySeries(), i), ProgressWindow::accuracyColour()))
        << "accuracy point " << i;
  }
  // Midway between the two speed points lies the line joining them.
  const QPoint mid = (onScreen(p->speedSeries(), 0) + onScreen(p->speedSeries(), 1)) / 2;
  EXPECT_TRUE(colourAround(screen, mid, ProgressWindow::speedColour()));

  KeyboardPicture* keys = p->keyboard();
  auto keyFill = [&](unsigned char c) {
    // Just inside the key's corner, clear of its label.
    return screen.pixelColor(keys->mapToGlobal(keys->keyRect(c).topLeft() + QPoint(3, 3)));
  };
  EXPECT_TRUE(near(keyFill('f'), QColor(0xC0, 0x1E, 0x1E), 6)) << keyFill('f').name().toStdString();
  EXPECT_TRUE(near(keyFill('g'), QColor(0xFF, 0xE6, 0x8C), 6)) << keyFill('g').name().toStdString();
  for (unsigned char c : {'a', 's', 'h', 'q', ' '})
    EXPECT_TRUE(near(keyFill(c), KeyboardPicture::untouchedColour(), 6)) << c;
  EXPECT_EQ(keys->keyTip('f'), QStringLiteral("f: missed 2 times, most often typed h"));
  EXPECT_EQ(keys->keyTip('G'), QStringLiteral("g: missed 1 time, most often typed t"));

  // The pointer on a run's point gives its tooltip.
  const QPoint second = onScreen(p->accuracySeries(), 1);
  xdotool({QStringLiteral("mousemove"), QString::number(second.x()), QString::number(second.y())});
  EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }, suitetest::patienceMs));
  EXPECT_EQ(QToolTip::text(), p->pointTip(2));
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Run 2, "))) << QToolTip::text().toStdString();
  p->close();
}

}  // namespace
}  // namespace keyloft
