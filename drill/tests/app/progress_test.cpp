// The progress window and its menu items without a screen: what it says
// with no runs or a history it cannot use, and the forget question.
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs.h"
#include "historyfile.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "progresswindow.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

struct Box {
  QString title, text;
  dialogs::Icon icon;
};

class ProgressMenu : public ::testing::Test {
 protected:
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
  std::unique_ptr<KeyloftWindow> start(const LessonFolder& lesson) {
    auto w = std::make_unique<KeyloftWindow>();
    w->keepHistory(file());
    EXPECT_EQ(w->startUp(lesson.path()), std::nullopt);
    return w;
  }
  ProgressWindow* openProgress(KeyloftWindow& w) {
    w.findChild<QAction*>(QStringLiteral("mnuProgress"))->trigger();
    auto* p = dynamic_cast<ProgressWindow*>(w.progressWindow());
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->status()->text().startsWith(QStringLiteral("Reading")); }));
    return p;
  }
  void addRun(const std::string& folder, int right) {
    RunRecord r;
    r.time = 1797580800;
    r.folder = folder;
    r.complete = true;
    r.seconds = 10;
    r.right = right;
    ASSERT_EQ(appendHistoryLine(file(), formatRecord(r)), std::nullopt);
  }

  QTemporaryDir runtime_, data_;
  std::vector<Box> boxes;
  std::vector<QString> questions;
  bool answer = false;
};

TEST_F(ProgressMenu, NoRunsYetSaysSoAndShowsNoEmptyChart) {
  LessonFolder lesson("abc\r\n");
  auto w = start(lesson);
  addRun("/some/other/lesson/tt", 10);
  ProgressWindow* p = openProgress(*w);
  EXPECT_EQ(p->status()->text(), QStringLiteral("No runs of this lesson yet"));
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
  ASSERT_TRUE(w->history()->settle(std::chrono::seconds(10)));
  ProgressWindow* p = openProgress(*w);
  EXPECT_EQ(p->status()->text(), QStringLiteral("Your progress could not be read."));
  const QString notes = p->notes()->text();
  EXPECT_TRUE(notes.contains(QStringLiteral("Your last run could not be saved."))) << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral("Is a directory"))) << notes.toStdString();
  EXPECT_TRUE(boxes.empty());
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
  QTest::qWait(50);
  EXPECT_TRUE(boxes.empty());

  answer = true;
  forget->trigger();
  ASSERT_TRUE(w->history()->settle(std::chrono::seconds(10)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes[0].text, QStringLiteral("2 runs of this lesson were forgotten."));
  std::vector<std::string> left;
  scanHistoryFile(file(), [&](const RunRecord& r) { left.push_back(r.folder); });
  EXPECT_EQ(left, std::vector<std::string>{"/other/tt"});
}

}  // namespace
}  // namespace keyloft
