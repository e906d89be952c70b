// The drill window through Qt's own event delivery: its controls, a lesson
// typed to its end with real key events (auto-repeats included), its timers,
// its menus and music button, and start-ups that must end without a window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "controls.h"
#include "dialogs.h"
#include "inputbox.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "mediastrip.h"
#include "patience.h"
#include "qtprinters.h"
#include "session.h"
#include "singlecopy.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

class Window : public ::testing::Test {
 protected:
  // A window started on the lesson, shown and active.
  std::unique_ptr<KeyloftWindow> start(const LessonFolder& folder) {
    auto w = std::make_unique<KeyloftWindow>();
    EXPECT_EQ(w->startUp(folder.path()), std::nullopt);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), suitetest::patienceMs));
    return w;
  }

  template <class T>
  static T* child(KeyloftWindow& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
  }
  static InputBox* inputBox(KeyloftWindow& w) { return child<InputBox>(w, "textBox2"); }
  static QTimer* timer(KeyloftWindow& w, const char* name) { return child<QTimer>(w, name); }

  // What a board shows, as text, trailing blanks dropped.
  static std::string shown(const Board& b) {
    std::string s;
    for (const Cell& c : b.cells()) s += c.caption.empty() ? std::string(" ") : shownText(c.caption);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  static void key(QWidget* w, QEvent::Type type, int qtKey, const QString& text, bool autoRepeat = false) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(w, &e);
  }

  suitetest::Session session_;
  QList<suitetest::ShownBox>& boxes = session_.shown;
  QList<QString>& dialogTitles = session_.dialogTitles;
  std::optional<QString>& nextFile = session_.nextFile;
};

TEST_F(Window, ControlsStandWhereTheDesignPutsThem) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Drill under test"));
  EXPECT_EQ(w->client()->size(), QSize(989, 184));
  EXPECT_EQ(w->client()->geometry().top(), w->menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed size";
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  const struct {
    const char* name;
    QRect rect;
  } controls[] = {
      {"lblMessage0", {5, 4, 979, 16}},      {"lblFromCoach7", {3, 26, 983, 36}},
      {"lblFromStudent8", {3, 68, 983, 36}}, {"lblMessage1", {5, 110, 979, 16}},
      {"picProgress", {168, 136, 297, 17}},  {"cmdPause", {12, 155, 65, 33}},
      {"textBox2", {483, 130, 17, 25}},      {"Image1", {952, 156, 32, 24}},
      {"MP", {744, 136, 241, 46}},           {"lblTime", {3, 136, 89, 17}},
  };
  for (const auto& c : controls) {
    auto* widget = child<QWidget>(*w, c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->parentWidget(), w->client()) << c.name;
    EXPECT_EQ(widget->geometry(), c.rect) << c.name;
  }
  EXPECT_EQ(child<QWidget>(*w, "cmdPause")->toolTip(), QStringLiteral("Time Out The Stop Watch"));
  EXPECT_EQ(child<QWidget>(*w, "Image1")->toolTip(), QStringLiteral("Open Music"));
  EXPECT_EQ(w->client()->childAt(960, 170), child<QWidget>(*w, "Image1"))
      << "the music button lies over the strip";
  EXPECT_EQ(child<QLabel>(*w, "lblTime")->text(), QStringLiteral("0 : 0 : 0"));

  // The input box has the focus, and the tab order runs on to the button and the player.
  EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));
  EXPECT_EQ(inputBox(*w)->nextInFocusChain(), child<QWidget>(*w, "cmdPause"));
  EXPECT_EQ(child<QWidget>(*w, "cmdPause")->nextInFocusChain(), child<QWidget>(*w, "MP"));

  const QImage img = w->client()->grab().toImage();
  EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(5, 140)), QColor(255, 192, 255)) << "lblTime";
  EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(255, 255, 0)) << "message board";

  QStringList menus;
  for (QAction* a : w->menuBar()->actions())
    menus << a->text() + u'>' + a->menu()->actions().value(0)->text();
  EXPECT_EQ(menus, QStringList({QStringLiteral("Quit>Exit Now!"), QStringLiteral("Help>About")}));
}

TEST_F(Window, LessonTypedToItsEndWithRealKeys) {
  LessonFolder lesson("a&\r\ncc\r\n");
  auto w = start(lesson);
  frmKeyloft& f = w->form();
  InputBox* box = inputBox(*w);
  auto* progress = child<ProgressFrame>(*w, "picProgress");
  EXPECT_EQ(shown(f.lblFromCoach7), "a&");
  EXPECT_EQ(shown(f.lblMessage1), "click in the box below to begin typing...");
  EXPECT_TRUE(timer(*w, "Timer1")->isActive());

  QTest::keyClick(box, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(timer(*w, "Timer1")->isActive());
  EXPECT_TRUE(timer(*w, "Timer3")->isActive());
  EXPECT_EQ(f.lblFromStudent8.cell(0).caption, "a");
  EXPECT_EQ(f.lblFromStudent8.cell(0).backColour, colours::green);
  EXPECT_TRUE(f.lblFromStudent8.cell(1).border);
  EXPECT_EQ(shown(f.lblMessage0), "guide 38");
  EXPECT_EQ(shown(f.lblMessage1), "Your Score: 100% correct  (1 Right / 0 Wrong)");

  // Tab is not judged and keeps the focus in the box.
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(f.coach.x, 1);

  // A wrong key ends the row: the next row comes up and the strip moves.
  QTest::keyClick(box, Qt::Key_X);
  EXPECT_EQ(shown(f.lblFromCoach7), "cc");
  EXPECT_EQ(shown(f.lblFromStudent8), "");
  EXPECT_EQ(shown(f.lblMessage0), "guide 99");
  EXPECT_EQ(progress->stripWidth(), 4455.0 / 2);
  EXPECT_EQ(progress->stripRect().width(), 149);

  // Held down, "c" repeats as X11 delivers it: release and press pairs
  // marked as repeats. Only the first press is judged.
  key(box, QEvent::KeyPress, Qt::Key_C, QStringLiteral("c"));
  for (int i = 0; i < 3; ++i) {
    key(box, QEvent::KeyRelease, Qt::Key_C, QStringLiteral("c"), true);
    key(box, QEvent::KeyPress, Qt::Key_C, QStringLiteral("c"), true);
  }
  EXPECT_EQ(f.coach.x, 1);
  EXPECT_EQ(shown(f.lblMessage1), "Your Score: 67% correct  (2 Right / 1 Wrong)");
  key(box, QEvent::KeyRelease, Qt::Key_C, QStringLiteral("c"));

  // Released and pressed again, it is judged, and the lesson is done.
  QTest::keyClick(box, Qt::Key_C);
  EXPECT_EQ(shown(f.lblMessage0), "Choose Quit, and repeat the drill if necessary");
  EXPECT_EQ(shown(f.lblFromCoach7), "");
  EXPECT_EQ(f.lblFromCoach7.cell(0).backColour, colours::darkGreen);
  EXPECT_EQ(shown(f.lblMessage1), "Your Score: 75% correct  (3 Right / 1 Wrong)");
  EXPECT_TRUE(timer(*w, "Timer2")->isActive());
  EXPECT_FALSE(timer(*w, "Timer3")->isActive());
  EXPECT_EQ(progress->stripWidth(), 4455.0);
  EXPECT_EQ(progress->stripRect(), progress->contentsRect()) << "full strip, clipped by the frame";

  // After the end a key only redraws the same score.
  QTest::keyClick(box, Qt::Key_Z);
  EXPECT_EQ(shown(f.lblMessage1), "Your Score: 75% correct  (3 Right / 1 Wrong)");
  // The box still receives the text, and keeps the last character only.
  EXPECT_EQ(box->text(), QStringLiteral("z"));
}

TEST_F(Window, TimersTickAndKeepTheirSchedule) {
  LessonFolder lesson("abcd\r\n");
  auto w = start(lesson);
  frmKeyloft& f = w->form();
  InputBox* box = inputBox(*w);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown(f.lblMessage0) == "flash zero"; }, 10000));

  QTest::keyClick(box, Qt::Key_A);
  QTimer* stopwatch = timer(*w, "Timer3");
  ASSERT_TRUE(stopwatch->isActive());
  const int id = stopwatch->timerId();
  QTest::keyClick(box, Qt::Key_B);
  EXPECT_EQ(stopwatch->timerId(), id) << "a judged key must not restart the stopwatch";
  auto* time = child<QLabel>(*w, "lblTime");
  EXPECT_TRUE(QTest::qWaitFor([&] { return time->text() == QStringLiteral("0 : 0 : 1"); }, 10000));

  // The pause button stops the watch and hands the focus back to the box.
  QTest::mouseClick(child<QPushButton>(*w, "cmdPause"), Qt::LeftButton);
  EXPECT_FALSE(stopwatch->isActive());
  EXPECT_EQ(QApplication::focusWidget(), box);

  // So does the box losing the focus, but not a menu opening over it.
  QTest::keyClick(box, Qt::Key_C);
  ASSERT_TRUE(stopwatch->isActive());
  QFocusEvent menuOpens(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(box, &menuOpens);
  EXPECT_TRUE(stopwatch->isActive());
  child<QWidget>(*w, "cmdPause")->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(stopwatch->isActive());
}

TEST_F(Window, MenusAndMusic) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  w->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("prjKeyloft"));
  EXPECT_EQ(boxes[0].icon, dialogs::Icon::None);
  const QStringList lines = boxes[0].text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Keyloft v.2008"));
  EXPECT_FALSE(lines[1].contains(QChar(0xFFFD))) << "the notice is decoded as the form wrote it";

  // The lesson report sits below About and reads what the drill counted.
  QTest::keyClick(inputBox(*w), Qt::Key_A);
  QTest::keyClick(inputBox(*w), Qt::Key_X);
  const QList<QAction*> helpItems = w->menuBar()->actions().value(1)->menu()->actions();
  ASSERT_EQ(helpItems.size(), 5);
  EXPECT_EQ(helpItems[1]->text(), QStringLiteral("Lesson Report"));
  EXPECT_EQ(helpItems[2]->text(), QStringLiteral("Progress"));
  EXPECT_EQ(helpItems[3]->text(), QStringLiteral("Keyboard"));
  EXPECT_TRUE(helpItems[3]->isCheckable());
  EXPECT_EQ(helpItems[4]->text(), QStringLiteral("Forget my progress"));
  w->findChild<QAction*>(QStringLiteral("mnuLessonReport"))->trigger();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1].title, QStringLiteral("prjKeyloft"));
  EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("Keys judged: 2"))) << boxes[1].text.toStdString();
  EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("b: typed x 1 time"))) << boxes[1].text.toStdString();

  auto* mp = child<MediaStrip>(*w, "MP");
  QWidget* pause = child<QWidget>(*w, "cmdPause");
  pause->setFocus();
  QTest::mouseClick(child<QWidget>(*w, "Image1"), Qt::LeftButton);  // cancelled
  EXPECT_EQ(dialogTitles, QList<QString>{QStringLiteral("Select media file")});
  EXPECT_EQ(mp->URL(), QString());
  EXPECT_EQ(QApplication::focusWidget(), pause);

  // A chosen file goes to the player, whatever its length, and the focus to the box.
  nextFile = QDir::tempPath() + u'/' + QString(300, u'm') + QStringLiteral(".wav");
  QTest::mouseClick(child<QWidget>(*w, "Image1"), Qt::LeftButton);
  EXPECT_EQ(mp->URL(), *nextFile);
  EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));

  // Every notification of the player brings the focus back to the box.
  pause->setFocus();
  emit mp->statusChanged();
  EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));

  w->findChild<QAction*>(QStringLiteral("mnuExitNow"))->trigger();
  EXPECT_TRUE(w->platform().endRequested());
  EXPECT_EQ(w->platform().exitCode(), 0);
}

// The specified colours hold on a dark desktop: every control that has a
// colour of its own draws its text and its back in the colours given, and
// the pause button's face is its flat light blue, not the style's gradient.
TEST_F(Window, ColoursHoldOnADarkDesktop) {
  const QPalette desktop = QApplication::palette();
  QPalette dark(QColor(53, 53, 53));
  for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    dark.setColor(role, QColor(42, 42, 42));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(role, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  QApplication::setPalette(dark);
  struct Restore {
    QPalette p;
    ~Restore() { QApplication::setPalette(p); }
  } restore{desktop};

  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  QTest::keyClick(inputBox(*w), Qt::Key_A);
  const QImage img = w->client()->grab().toImage();
  auto colours = [&](const QRect& r) {
    std::set<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) seen.insert(img.pixel(x, y) & 0xFFFFFF);
    return seen;
  };
  auto darkest = [&](const QRect& r) {
    int v = 255;
    for (QRgb c : colours(r)) v = std::min(v, QColor(c).value());
    return v;
  };

  // The stopwatch: black text on pink.
  const QRect lblTime(3, 136, 89, 17);
  EXPECT_EQ(QColor(img.pixel(lblTime.topLeft() + QPoint(2, 2))), QColor(255, 192, 255));
  EXPECT_LT(darkest(lblTime), 60) << "the stopwatch's text is not dark";

  // The progress frame's inside beside the strip is the light button face,
  // and the strip navy.
  const QRect frame(168, 136, 297, 17);
  EXPECT_EQ(QColor(img.pixel(frame.right() - 5, frame.center().y())), QColor(240, 240, 240));
  EXPECT_EQ(QColor(img.pixel(frame.left() + 2, frame.center().y())), QColor(0, 0, 128));

  // The input box: black on white, its last character not shown as selected.
  const QRect box(483, 130, 17, 25);
  EXPECT_EQ(QColor(img.pixel(box.left() + 3, box.top() + 3)), QColor(Qt::white));
  EXPECT_LT(darkest(box.adjusted(2, 2, -2, -2)), 60) << "the typed character is not dark";
  EXPECT_FALSE(colours(box).count(QColor(42, 130, 218).rgb() & 0xFFFFFF)) << "selection shown";

  // The pause button's face, between its edge and its picture, is exactly
  // light blue all round.
  const QRect button(12, 155, 65, 33);
  const QRect inner = button.adjusted(3, 3, -3, -3).intersected(QRect(0, 0, 989, 184));
  const QRect leftOfPicture(inner.left(), inner.top(), 10, inner.height());
  const QRect rightOfPicture(inner.right() - 9, inner.top(), 10, inner.height());
  EXPECT_EQ(colours(leftOfPicture), std::set<QRgb>{QColor(192, 192, 255).rgb() & 0xFFFFFF});
  EXPECT_EQ(colours(rightOfPicture), std::set<QRgb>{QColor(192, 192, 255).rgb() & 0xFFFFFF});
  // Its picture is there in the middle.
  EXPECT_LT(darkest(QRect(button.center().x() - 6, inner.top(), 12, 14)), 80);
}

// Start-ups that end the program: no window is ever shown.
TEST_F(Window, StartUpsThatEndWithoutAWindow) {
  {
    LessonFolder refused(std::string(40, 'x') + "\r\n");
    KeyloftWindow w;
    EXPECT_EQ(w.startUp(refused.path()), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("prjKeyloft"));
    EXPECT_EQ(
        boxes[0].text,
        QStringLiteral("KL does not allow more than 39 charecters in a line.\r Correct it than start. "));
    EXPECT_EQ(boxes[0].icon, dialogs::Icon::Stop);
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible());
  }
  boxes.clear();
  {
    LessonFolder fine("abc\r\n");
    SingleCopy running(QStringLiteral("Keyloft"));
    ASSERT_FALSE(running.anotherCopyRunning());
    KeyloftWindow w;
    EXPECT_EQ(w.startUp(fine.path()), 0);
    EXPECT_TRUE(boxes.empty());
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible());
  }
}

}  // namespace
}  // namespace keyloft
