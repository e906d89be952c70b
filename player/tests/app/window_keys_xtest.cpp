// Keys as the X server sends them to the real window: what is typed into
// the description box is text, never the player's keys; the list keeps the
// player's keys, and F shows no full screen for an item without a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <cmath>

#include "mediastrip.h"
#include "patience.h"
#include "playerwindowtest.h"

namespace {

// Waits for the tool to exit. Exit code 0 only means the keys were sent, so callers still wait for
// their effect in the window. A failed ASSERT here leaves this helper, not the calling test.
void xdotool(const QStringList& args) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

class KeysOnX : public PlayerWindowTest {
 protected:
  // The order matters: the keys go to whichever window has the X focus, so the window must be
  // active before a test sends any. Each test then begins with a clip of Alpha playing.
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    PlayerWindowTest::SetUp();
    startOn(content.path());
    w->activateWindow();  // no window manager gives it the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), suitetest::patienceMs));
    chooseChapterByKeys(*w, QStringLiteral("Alpha"));
    clickMediaRow(*w, 0);
    ASSERT_TRUE(playing());
  }
  bool playing() const {
    return QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Playing; }, suitetest::patienceMs);
  }
  // The position is in seconds, so 2.5 becomes 2500 ms.
  qint64 at() const { return std::llround(w->wmp->position() * 1000); }
  // Looks at the windows themselves, whatever the player reports about its own state.
  bool anyFullScreen() const {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t->isFullScreen()) return true;
    return false;
  }
};

TEST_F(KeysOnX, TypingInTheDescriptionIsText) {
  const QString before = w->txtDescription->toPlainText();
  w->txtDescription->setFocus();
  // With the caret at the end, the typed text lands after the old and the comparison with before
  // plus the text holds.
  w->txtDescription->moveCursor(QTextCursor::End);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->txtDescription->hasFocus(); }, suitetest::patienceMs));
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
           QStringLiteral("hello from me")});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return w->txtDescription->toPlainText() == before + QStringLiteral("hello from me"); },
      suitetest::patienceMs))
      << w->txtDescription->toPlainText().toStdString();
  // Taken after the typing and before the arrows, so a seek back would show as a smaller position.
  const qint64 was = at();
  xdotool({QStringLiteral("key"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left")});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // Three steps back from the end: 13 typed characters after N old ones leave the caret at N
        // + 10.
        return w->txtDescription->textCursor().position() == w->txtDescription->toPlainText().size() - 3;
      },
      suitetest::patienceMs))
      << "the arrows move the caret";
  // The checks below expect nothing to happen, so a stray key gets time to act first.
  QTest::qWait(300);
  EXPECT_EQ(w->wmp->playState(), MediaStrip::Playing) << "no space paused it";
  EXPECT_FALSE(w->wmp->isMuted()) << "no m muted it";
  EXPECT_FALSE(w->wmp->isVideoFullScreen());
  EXPECT_FALSE(anyFullScreen()) << "no f sent it to full screen";
  EXPECT_GE(at(), was) << "no Left seeked back";
}

TEST_F(KeysOnX, TheListKeepsThePlayerKeys) {
  w->lstMedia->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->lstMedia->hasFocus(); }, suitetest::patienceMs));
  xdotool({QStringLiteral("key"), QStringLiteral("m")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->wmp->isMuted(); }, suitetest::patienceMs));
  // The item is a sound: F has no picture to show.
  xdotool({QStringLiteral("key"), QStringLiteral("f")});
  QTest::qWait(500);
  EXPECT_FALSE(w->wmp->isVideoFullScreen());
  EXPECT_FALSE(anyFullScreen());
  // The clip has been playing since SetUp, so a single space must pause it.
  xdotool({QStringLiteral("key"), QStringLiteral("space")});
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Paused; }, suitetest::patienceMs));
}

}  // namespace
