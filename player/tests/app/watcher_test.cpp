// The window for a student who watches a course, offscreen with real keys
// and clips: the offer of a remembered place, the marks, the next item, the
// player's keys from the other controls, and a watch history that is
// damaged, foreign or cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "coursewatcher.h"
#include "mediastrip.h"
#include "patience.h"
#include "playerwindow.h"
#include "playerwindowtest.h"
#include "scratchfolder.h"
#include "subtitleoverlay.h"
#include "watchhistory.h"
#include "watchkeeper.h"

using namespace std::literals;
using chapterview::WatchEvent;

using chapterview::CourseWatcher;
using chapterview::WatchKeeper;

namespace {

class Watcher : public PlayerWindowTest {
 protected:
  void SetUp() override {
    PlayerWindowTest::SetUp();
    ASSERT_FALSE(state_.path().empty());
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state_.path().string()));
  }
  void TearDown() override {
    w.reset();
    qunsetenv("XDG_STATE_HOME");
  }

  std::string logPath() const { return (state_.path() / "chapterview/watched.log").string(); }
  std::string readLog() const {
    std::ifstream f(logPath(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // A line of the log about a file of the content folder, as it is now.
  std::string line(WatchEvent::Kind kind, const QString& rel, qint64 ms = 0) const {
    WatchEvent e;
    e.kind = kind;
    std::error_code ec;
    e.folder = std::filesystem::canonical(content.path().toStdString(), ec).string();
    e.item = rel.toStdString();
    e.stamp = *chapterview::stampOf(content.path(rel).toStdString());
    e.positionMs = ms;
    return chapterview::logLine(e);
  }
  void writeLog(const std::string& text) const { suitetest::writeFile(logPath(), text); }

  // Starts the window and waits for the history to arrive.
  void start() {
    startOn(content.path());
    QSignalSpy loaded(&watcher().keeper(), &WatchKeeper::historyLoaded);
    ASSERT_TRUE(watcher().keeper().watching().isLoaded() || loaded.wait(5000));
  }
  CourseWatcher& watcher() { return w->watcher(); }

  // The chapter, then its item of that name, as a mouse user picks.
  void pick(const QString& chapter, const QString& item) {
    const int c = w->cboChapter->findText(chapter);
    ASSERT_GE(c, 0);
    pickChapterRow(*w, c);
    const int row = rowOf(item);
    ASSERT_GE(row, 0) << item.toStdString();
    clickMediaRow(*w, row);
  }
  // The chapter, then the item in that row of the list, whatever its name.
  void pickRow(const QString& chapter, int row) {
    pickChapterRow(*w, w->cboChapter->findText(chapter));
    ASSERT_LT(row, mediaCount(*w));
    clickMediaRow(*w, row);
  }
  int rowOf(const QString& item) const {
    for (int i = 0; i < mediaCount(*w); ++i)
      if (mediaText(*w, i) == item) return i;
    return -1;
  }
  bool playing() const {
    return QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Playing; }, 15000);
  }
  qint64 at() const { return std::llround(w->wmp->position() * 1000); }
  bool marked(int row) const {
    return !w->lstMedia->model()->index(row, 0).data(Qt::DecorationRole).isNull();
  }
  bool chapterMarked(const QString& chapter) const {
    return !w->cboChapter->itemIcon(w->cboChapter->findText(chapter)).isNull();
  }

  suitetest::ScratchFolder state_{"watcher-state"};
};

// A pick starts at the beginning as ever; the remembered place is offered,
// and R from the list goes there.
TEST_F(Watcher, OffersTheRememberedPlaceAndRTakesIt) {
  writeLog(line(WatchEvent::Kind::Resume, QStringLiteral("Alpha/one.wav"), 12000));
  start();
  pick(QStringLiteral("Alpha"), QStringLiteral("one.wav"));
  ASSERT_TRUE(playing());
  EXPECT_LT(at(), 5000) << "a pick still starts from the beginning";
  ASSERT_TRUE(watcher().isOffering());
  EXPECT_EQ(watcher().offerButton()->text(), QStringLiteral("Resume at 0:12"));
  QTest::keyClick(w->lstMedia, Qt::Key_R);
  EXPECT_TRUE(QTest::qWaitFor([&] { return at() >= 12000; }, 10000)) << at();
  EXPECT_FALSE(watcher().isOffering());
  EXPECT_EQ(w->lstMedia->currentIndex().row(), rowOf(QStringLiteral("one.wav")));
}

// Seeking on and pausing from the list keeps the place; the next start
// offers it. A clip without a place offers nothing.
TEST_F(Watcher, APauseKeepsThePlaceForTheNextStart) {
  start();
  pick(QStringLiteral("Alpha"), QStringLiteral("two.wav"));
  ASSERT_TRUE(playing());
  EXPECT_FALSE(watcher().isOffering());
  w->lstMedia->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(w->lstMedia, Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitFor([&] { return at() >= 15000; }, 10000)) << at();
  QTest::keyClick(w->lstMedia, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Paused; }, 10000));
  ASSERT_TRUE(watcher().keeper().waitWritten(5000));
  EXPECT_NE(readLog().find("resume\t"), std::string::npos) << readLog();
  w.reset();

  start();
  pick(QStringLiteral("Alpha"), QStringLiteral("two.wav"));
  ASSERT_TRUE(watcher().isOffering());
  EXPECT_TRUE(watcher().offerButton()->text().startsWith(QStringLiteral("Resume at 0:1")))
      << watcher().offerButton()->text().toStdString();
  // The offer, and R, hold while the item plays on from its start, long
  // past the few seconds a student may take to see it.
  QTest::qWait(9000);
  ASSERT_TRUE(watcher().isOffering());
  EXPECT_LT(at(), 15000);
  QTest::keyClick(w->lstMedia, Qt::Key_R);
  EXPECT_TRUE(QTest::qWaitFor([&] { return at() >= 15000; }, 10000)) << at();
  EXPECT_FALSE(watcher().isOffering());

  // Moving in the item withdraws it: R then is nobody's key.
  w.reset();
  start();
  pick(QStringLiteral("Alpha"), QStringLiteral("two.wav"));
  ASSERT_TRUE(watcher().isOffering());
  ASSERT_TRUE(playing());
  QTest::keyClick(w->lstMedia, Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher().isOffering(); }, suitetest::patienceMs));
  EXPECT_FALSE(watcher().takeOffer());
}

// Marks beside the names and in the chapter box; the names stay as listed.
TEST_F(Watcher, MarksWatchedItemsAndWholeChapters) {
  writeLog(line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/one.wav")) +
           line(WatchEvent::Kind::Watched, QStringLiteral("Beta/four.wav")));
  start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return chapterMarked(QStringLiteral("Beta")); }, suitetest::patienceMs));
  EXPECT_FALSE(chapterMarked(QStringLiteral("Alpha")));
  EXPECT_FALSE(chapterMarked(QStringLiteral("Empty")));
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Alpha")));
  ASSERT_EQ(mediaCount(*w), 3);
  for (int row = 0; row < 3; ++row) {
    const QString name = mediaText(*w, row);
    EXPECT_EQ(marked(row), name == QStringLiteral("one.wav")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".wav"))) << "the name itself is unchanged";
  }
  EXPECT_EQ(w->cboChapter->itemText(w->cboChapter->findText(QStringLiteral("Beta"))), QStringLiteral("Beta"));
}

// A mark makes no row taller: a chapter that fits the list without marks
// fits it with them.
TEST_F(Watcher, MarkedRowsKeepTheirHeight) {
  for (const char* clip : {"Gamma/a.wav", "Gamma/b.wav", "Gamma/c.wav"}) content.clip(clip, 1);
  writeLog(line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/one.wav")) +
           line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/two.wav")) +
           line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/three.wav")));
  start();
  auto rowHeights = [&] {
    std::vector<int> h;
    for (int row = 0; row < mediaCount(*w); ++row)
      h.push_back(w->lstMedia->visualRect(w->lstMedia->model()->index(row, 0)).height());
    return h;
  };
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Gamma")));
  const std::vector<int> plain = rowHeights();
  ASSERT_EQ(plain.size(), 3u);
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Alpha")));
  for (int row = 0; row < 3; ++row) ASSERT_TRUE(marked(row));
  EXPECT_EQ(rowHeights(), plain);
  EXPECT_EQ(w->lstMedia->visualRect(w->lstMedia->model()->index(0, 0)).height(),
            w->lstMedia->sizeHintForRow(0));
}

// The list's context menu takes a watched mark away, in the log too; an
// item without a mark offers nothing to take.
TEST_F(Watcher, MarkAsNotWatched) {
  writeLog(line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/one.wav")) +
           line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/two.wav")) +
           line(WatchEvent::Kind::Watched, QStringLiteral("Alpha/three.wav")));
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return chapterMarked(QStringLiteral("Alpha")); }, suitetest::patienceMs));
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Alpha")));
  auto menuFor = [&](int row) -> QAction* {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the menu before
    const QPoint at = w->lstMedia->visualRect(w->lstMedia->model()->index(row, 0)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->lstMedia->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w->lstMedia->viewport(), &e);
    QMenu* menu = w->lstMedia->findChild<QMenu*>(QStringLiteral("mediaMenu"));
    if (!menu) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, suitetest::patienceMs));
    return menu->findChild<QAction*>(QStringLiteral("markNotWatched"));
  };
  const int row = rowOf(QStringLiteral("two.wav"));
  QAction* unmark = menuFor(row);
  ASSERT_TRUE(unmark);
  EXPECT_EQ(unmark->text(), QStringLiteral("Mark as not watched"));
  ASSERT_TRUE(unmark->isEnabled());
  unmark->trigger();
  static_cast<QWidget*>(unmark->parent())->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !marked(row); }, suitetest::patienceMs));
  EXPECT_TRUE(marked(rowOf(QStringLiteral("one.wav"))));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !chapterMarked(QStringLiteral("Alpha")); }, suitetest::patienceMs));
  ASSERT_TRUE(watcher().keeper().waitWritten(5000));
  EXPECT_NE(readLog().find("unwatched\t"), std::string::npos) << readLog();

  QAction* none = menuFor(row);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->isEnabled());
  static_cast<QWidget*>(none->parent())->close();

  // Still unmarked for the next start.
  w.reset();
  start();
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Alpha")));
  EXPECT_FALSE(marked(rowOf(QStringLiteral("two.wav"))));
  EXPECT_TRUE(marked(rowOf(QStringLiteral("one.wav"))));
}

// CC is greyed for an item without subtitles, and keeps the student's
// choice for the next item that has them.
TEST_F(Watcher, SubtitlesToggleShowsWhetherThereAreAny) {
  content.file("Alpha/one.srt", "1\r\n00:00:00,000 --> 00:00:20,000\r\nHello\r\n");
  start();
  QToolButton* cc = watcher().subtitlesButton();
  EXPECT_FALSE(cc->isEnabled()) << "no item yet";
  pick(QStringLiteral("Alpha"), QStringLiteral("two.wav"));
  EXPECT_FALSE(cc->isEnabled());
  pick(QStringLiteral("Alpha"), QStringLiteral("one.wav"));
  EXPECT_TRUE(cc->isEnabled());
  EXPECT_TRUE(cc->isChecked());
  pick(QStringLiteral("Alpha"), QStringLiteral("three.wav"));
  EXPECT_FALSE(cc->isEnabled());
  EXPECT_TRUE(cc->isChecked()) << "the choice stays";
}

// A clip played to its end gets its mark; with Next on, the next item of
// the list is picked as a pick would, and the last one stops there.
TEST_F(Watcher, PlayedThroughItIsMarkedAndNextPicksTheFollowingItem) {
  content.clip("Gamma/a.wav", 2);
  content.clip("Gamma/b.wav", 2);
  start();
  EXPECT_FALSE(watcher().playsNext()) << "off until the student turns it on";
  watcher().nextButton()->click();
  pickRow(QStringLiteral("Gamma"), 0);
  const QString first = mediaText(*w, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->lstMedia->currentIndex().row() == 1; }, 20000));
  EXPECT_TRUE(w->wmp->URL().endsWith(mediaText(*w, 1))) << w->wmp->URL().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return marked(0); }, suitetest::patienceMs)) << first.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::MediaEnded; }, 20000));
  QTest::qWait(300);
  EXPECT_EQ(w->lstMedia->currentIndex().row(), 1) << "the last item ends the run";
  EXPECT_TRUE(QTest::qWaitFor([&] { return chapterMarked(QStringLiteral("Gamma")); }, suitetest::patienceMs));
  w.reset();
  start();
  EXPECT_TRUE(watcher().playsNext()) << "the toggle is remembered";
}

// The player's keys from the chapter box and the list; the description box
// keeps what is typed into it (keys through the X server: window_keys_xtest).
TEST_F(Watcher, PlayerKeysWorkFromTheOtherControls) {
  start();
  pick(QStringLiteral("Alpha"), QStringLiteral("one.wav"));
  ASSERT_TRUE(playing());
  for (QWidget* from : {static_cast<QWidget*>(w->lstMedia), static_cast<QWidget*>(w->cboChapter)}) {
    SCOPED_TRACE(from->objectName().toStdString());
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Paused; }, 10000));
    QTest::keyClick(from, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Playing; }, 10000));
    const bool muted = w->wmp->isMuted();
    QTest::keyClick(from, Qt::Key_M);
    EXPECT_NE(w->wmp->isMuted(), muted);
    const qint64 before = at();
    QTest::keyClick(from, Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return at() >= before + 4000; }, 10000)) << before << " " << at();
    QTest::keyClick(from, Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return at() < before + 4000; }, 10000));
  }
  EXPECT_EQ(w->cboChapter->currentText(), QStringLiteral("Alpha"));
  // Up and Down in the list still pick, as ever.
  w->lstMedia->setFocus();
  const int row = w->lstMedia->currentIndex().row();
  const bool last = row == mediaCount(*w) - 1;
  QTest::keyClick(w->lstMedia, last ? Qt::Key_Up : Qt::Key_Down);
  EXPECT_EQ(w->lstMedia->currentIndex().row(), last ? row - 1 : row + 1);
}

// The speed is a control of its own on the strip, in sight with the player
// (the collapsed window shows nothing of the player).
TEST_F(Watcher, TheSpeedIsAVisibleControl) {
  start();
  auto* speed = w->wmp->findChild<QToolButton*>(QStringLiteral("speed"));
  ASSERT_TRUE(speed);
  EXPECT_EQ(speed->text(), QStringLiteral("1\u00d7"));
  pick(QStringLiteral("Alpha"), QStringLiteral("one.wav"));
  ASSERT_TRUE(playing());
  EXPECT_TRUE(speed->isVisible());
  speed->click();
  QMenu* menu = w->wmp->findChild<QMenu*>(QStringLiteral("speedMenu"));
  ASSERT_TRUE(menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, suitetest::patienceMs));
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("1.5\u00d7")) a->trigger();
  menu->close();
  EXPECT_DOUBLE_EQ(w->wmp->playbackRate(), 1.5);
  EXPECT_EQ(speed->text(), QStringLiteral("1.5\u00d7"));
}

// Whatever lies where the history should be, the window works as ever and
// only what would have been kept is lost.
TEST_F(Watcher, AHistoryThatCannotBeUsedChangesNothingButTheFeature) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    bool keeps = false;  // new lines can still be written
  };
  const Case cases[] = {
      {"damaged bytes",
       [](const std::filesystem::path& log) {
         suitetest::writeFile(log, std::string("\0\xff\xfe garbage\nresume\t\t\t\n\x01"sv));
       },
       true},
      {"a foreign text file",
       [](const std::filesystem::path& log) {
         suitetest::writeFile(log, "[Settings]\nvolume=80\nresume=12\n");
       },
       true},
      {"a folder in its place",
       [](const std::filesystem::path& log) { std::filesystem::create_directories(log); }},
      {"a pipe in its place",
       [](const std::filesystem::path& log) {
         std::filesystem::create_directories(log.parent_path());
         ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
       }},
      {"a file where its folder should be",
       [](const std::filesystem::path& log) { suitetest::writeFile(log.parent_path(), "not a folder"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    suitetest::removeTree(state_.path() / "chapterview");
    c.make(state_.path() / "chapterview/watched.log");
    start();
    EXPECT_TRUE(boxes.shown.isEmpty());
    pick(QStringLiteral("Alpha"), QStringLiteral("three.wav"));
    EXPECT_TRUE(playing());
    EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("About three."));
    EXPECT_FALSE(watcher().isOffering());
    watcher().nextButton()->click();
    EXPECT_TRUE(watcher().playsNext());
    // The toggle is written at once: a log that takes no line says so on the status line.
    ASSERT_TRUE(watcher().keeper().waitWritten(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher().notKeptLine()->isHidden() == c.keeps; }, 10000));
    if (!c.keeps) {
      EXPECT_NE(watcher().notKeptLine()->toolTip().toStdString().find("watch log"), std::string::npos);
    }
    QTest::keyClick(w->lstMedia, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Paused; }, 10000));
    QElapsedTimer closing;
    closing.start();
    w.reset();
    EXPECT_LT(closing.elapsed(), 5000) << "closing never waits long on the history";
  }
}

}  // namespace
