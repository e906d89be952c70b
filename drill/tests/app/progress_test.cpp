// The progress window and its menu items without a screen: what it says
// with no runs or a history it cannot use, how its chart lays out runs, and
// the forget question.
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QDateTime>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs.h"
#include "historyfile.h"
#include "keyboardpicture.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "progresswindow.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

// Drives the progress window and its menu items against a history file in a temporary folder,
// mostly by writing run records straight into that file. Message boxes and questions go to a
// responder that notes them in the fixture and answers at once, so no test stops at a dialog.
// History is read and changed in the background, so tests wait for it to settle, or for the status
// text to change, before they check a result.
struct Box {
  QString title, text;
  dialogs::Icon icon;
};

class ProgressMenu : public ::testing::Test {
 protected:
  // The runtime folder goes into the environment before a test creates its window. The responder's
  // functions hold `this`, so TearDown has to take them out again before the fixture is destroyed.
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid() && data_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    dialogs::setResponder({.message =
                               [this](const QString& title, const QString& text, dialogs::Icon icon) {
                                 boxes.push_back({title, text, icon});
                               },
                           .question =
                               [this](const QString&, const QString& text) {
                                 questions.push_back(text);
                                 return answer;
                               }});
  }
  void TearDown() override { dialogs::setResponder({}); }

  std::filesystem::path file() const {
    return std::filesystem::path(QFile::encodeName(data_.path()).toStdString()) / "keyloft" / "history.jsonl";
  }
  // The history path is handed over before startUp. A failure is only noted with EXPECT, because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  std::unique_ptr<KeyloftWindow> start(const LessonFolder& lesson) {
    auto w = std::make_unique<KeyloftWindow>();
    w->keepHistory(file());
    EXPECT_EQ(w->startUp(lesson.path()), std::nullopt);
    return w;
  }
  // Triggers the menu action and returns once the status no longer starts with "Reading"; checks
  // made earlier would see that interim text instead of the result.
  ProgressWindow* openProgress(KeyloftWindow& w) {
    w.findChild<QAction*>(QStringLiteral("mnuProgress"))->trigger();
    auto* p = dynamic_cast<ProgressWindow*>(w.progressWindow());
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->status()->text().startsWith(QStringLiteral("Reading")); }));
    return p;
  }
  // Each record is a complete run of 10 seconds, so right plus wrong gives the speed: 8 right and
  // 2 wrong are 10 characters in 10 seconds, 60 a minute, at 80% right. The folder decides which
  // lesson the run counts for.
  void addRun(const std::string& folder, int right, std::int64_t time = 1797580800, int wrong = 0) {
    RunRecord r;
    r.time = time;
    r.folder = folder;
    r.complete = true;
    r.seconds = 10;
    r.right = right;
    r.wrong = wrong;
    ASSERT_EQ(appendHistoryLine(file(), formatRecord(r)), std::nullopt);
  }

  QTemporaryDir runtime_, data_;
  std::vector<Box> boxes;
  std::vector<QString> questions;
  // What the responder returns to a question; false stands for No.
  bool answer = false;
};

TEST_F(ProgressMenu, NoRunsYetSaysSoAndShowsNoEmptyChart) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  // The file holds a run, but of another folder, so this covers the choice by lesson and not just
  // an empty history.
  addRun("/some/other/lesson/tt", 10);
  ProgressWindow* p = openProgress(*w);
  EXPECT_EQ(p->status()->text(), QStringLiteral("No runs of this lesson yet"));
  // isHidden asks about the widget itself; isVisible would also be false merely because the window
  // around it is not shown.
  EXPECT_TRUE(p->chartView()->isHidden());
  EXPECT_TRUE(p->notes()->isHidden());
}

// A history that cannot be used changes nothing in the drill; the window says why.
TEST_F(ProgressMenu, AnUnusableHistoryIsExplainedAndTheDrillGoesOn) {
  LessonFolder lesson("abc\r\n");
  std::filesystem::create_directories(file());  // a folder where the file belongs
  auto w = start(lesson);
  QTest::keyClicks(w->findChild<QWidget*>(QStringLiteral("textBox2")), QStringLiteral("abc"));
  EXPECT_FALSE(w->form().coach.KB_ActiveFlag) << "the lesson ended as ever";
  // The run just typed has to be through its failed save before the window opens, or the notes
  // could lack it.
  ASSERT_TRUE(w->history()->settle(std::chrono::seconds(10)));
  ProgressWindow* p = openProgress(*w);
  EXPECT_EQ(p->status()->text(), QStringLiteral("Your progress could not be read."));
  const QString notes = p->notes()->text();
  EXPECT_TRUE(notes.contains(QStringLiteral("Your last run could not be saved."))) << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral("Is a directory"))) << notes.toStdString();
  // The failure is told in the notes alone, with no message box.
  EXPECT_TRUE(boxes.empty());
}

// While the history is read the window has its full size but shows nothing
// of a chart: empty axes would read as figures.
TEST_F(ProgressMenu, NoChartUntilTheRunsAreRead) {
  ProgressWindow p(nullptr, QStringLiteral("Drill"));
  p.adjustSize();
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  EXPECT_FALSE(p.chartView()->isVisible());
  EXPECT_FALSE(p.keyboard()->isVisible());
  const QSize reading = p.size();

  // The progress is built by hand and passed straight to the window, so no history file takes
  // part.
  LessonProgress progress;
  RunRecord r;
  r.time = 1797580800;
  r.seconds = 10;
  r.right = 5;
  progress.add(r);
  p.showProgress(progress, {});
  EXPECT_TRUE(p.chartView()->isVisible());
  EXPECT_TRUE(p.keyboard()->isVisible());
  EXPECT_EQ(p.size(), reading) << "the window changed size under the student";
}

// Runs a few minutes apart are points apart, one a run, each with its date
// on its tooltip, and a run all right shows whole below the plot's top edge.
TEST_F(ProgressMenu, ChartPlotsRunByRunWithDatesOnTooltips) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  // Runs are filed under the tt folder inside the lesson folder, so the records must carry exactly
  // this path to count as this lesson's.
  const std::string mine = (lesson.path() / "tt").native();
  const std::int64_t t = 1797580800;
  addRun(mine, 8, t, 2);
  addRun(mine, 9, t + 120, 1);
  addRun(mine, 10, t + 240);
  ProgressWindow* p = openProgress(*w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
  // Positions in pixels mean something only after the chart has been laid out, hence the exposed
  // window and the handled events.
  QCoreApplication::processEvents();
  QChart* chart = p->chartView()->chart();
  for (QLineSeries* series : {p->speedSeries(), p->accuracySeries()}) {
    ASSERT_EQ(series->count(), 3);
    for (int i = 1; i < 3; ++i)
      EXPECT_GE(chart->mapToPosition(series->at(i), series).x() -
                    chart->mapToPosition(series->at(i - 1), series).x(),
                3 * series->markerSize())
          << "runs " << i << " and " << i + 1 << " overlap";
  }
  const QPointF allRight = chart->mapToPosition(p->accuracySeries()->at(2), p->accuracySeries());
  EXPECT_DOUBLE_EQ(p->accuracySeries()->at(2).y(), 100.0);
  // y grows downwards, so the difference is the distance below the top edge. A marker is centred
  // on its point and reaches half its size up from it.
  EXPECT_GE(allRight.y() - chart->plotArea().top(), p->accuracySeries()->markerSize())
      << "the point of a run all right is cut by the plot's top";

  // The tooltip is looked up by the point's x value; index 2 is the third run, 10 right of 10.
  const QString tip = p->pointTip(p->accuracySeries()->at(2).x());
  const QString date = QLocale().toString(QDateTime::fromSecsSinceEpoch(t + 240), QLocale::ShortFormat);
  EXPECT_TRUE(tip.startsWith(QStringLiteral("Run 3, ") + date)) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("60 characters per minute"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("100% right"))) << tip.toStdString();
  EXPECT_TRUE(p->pointTip(p->speedSeries()->at(0).x()).contains(QStringLiteral("80% right")));
}

TEST_F(ProgressMenu, ForgetAsksFirstAndRemovesOnlyThisLesson) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  const std::string mine = (lesson.path() / "tt").native();
  addRun(mine, 1);
  addRun("/other/tt", 2);
  addRun(mine, 3);
  QAction* forget = w->findChild<QAction*>(QStringLiteral("mnuForgetProgress"));

  forget->trigger();  // answered No
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("Drill under test")));
  ASSERT_TRUE(w->history()->settle(std::chrono::seconds(10)));
  // A box could still arrive through the event loop after the history has settled, so a short wait
  // gives a wrong one time to show up.
  QTest::qWait(50);
  EXPECT_TRUE(boxes.empty());

  answer = true;
  forget->trigger();
  ASSERT_TRUE(w->history()->settle(std::chrono::seconds(10)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes[0].text, QStringLiteral("2 runs of this lesson were forgotten."));
  // Read back from the file itself: both runs of this lesson are gone, the one between them is
  // still there.
  std::vector<std::string> left;
  scanHistoryFile(file(), [&](const RunRecord& r) { left.push_back(r.folder); });
  EXPECT_EQ(left, std::vector<std::string>{"/other/tt"});
}

}  // namespace
}  // namespace keyloft
