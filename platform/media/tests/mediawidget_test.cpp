// The media strip as a widget: it goes down with its window, reports every
// key from every control once, and both sizes the programs embed it at hold
// all its controls.
#include "mediastrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVideoWidget>
#include <atomic>
#include <memory>

#include "mediaclips.h"
#include "patience.h"
#include "playerthread.h"
#include "qtprinters.h"

namespace {

using namespace mediatest;

// A strip goes down with the window it sits in, whatever it is doing: its
// player and video surface with it.
TEST(MediaStripPlayer, GoesDownWithItsWindow) {
  for (const auto layout : {MediaStrip::Layout::ControlsOnly, MediaStrip::Layout::VideoAbove}) {
    for (const char* item : {"", "a.mp4", "replaced", "noise"}) {
      for (const int waitMs : {0, 200}) {
        SCOPED_TRACE(std::string(item) + ", after " + std::to_string(waitMs) + " ms");
        auto window = std::make_unique<QWidget>();
        auto* strip = new MediaStrip(layout, window.get());
        window->show();
        const std::string what = item;
        if (what == "a.mp4") strip->setURL(clip(QStringLiteral("a.mp4")));
        if (what == "replaced") {
          strip->setURL(clip(QStringLiteral("a.mp4")));
          strip->setURL(clip(QStringLiteral("a.wav")));
        }
        if (what == "noise") strip->setURL(writeFile(QStringLiteral("down.mp3"), QByteArray(4096, 'x')));
        QTest::qWait(waitMs);
        std::vector<QPointer<QObject>> parts;
        const auto players = strip->findChildren<media::PlayerThread*>();
        const auto surfaces = strip->findChildren<QVideoWidget*>();
        for (QObject* o : players) parts.emplace_back(o);
        for (QObject* o : surfaces) parts.emplace_back(o);
        // One player and at most one surface for every item (the surface
        // comes once the player's thread has the media framework up).
        if (what == "replaced") {
          EXPECT_EQ(players.size(), 1);
          EXPECT_LE(surfaces.size(), layout == MediaStrip::Layout::VideoAbove ? 1 : 0);
        }
        window.reset();
        for (const QPointer<QObject>& p : parts)
          EXPECT_TRUE(p.isNull()) << "a player or surface outlived its strip";
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
      }
    }
  }
}

// While the media framework is still starting (a hung sound server holds
// its start for as long as it hangs), nothing of it is made on the window's
// thread: the picture's place stays a plain panel, the window answers, and
// the surface comes once the player has started.
TEST(MediaStripPlayer, TheSurfaceWaitsForTheFrameworkToStart) {
  std::atomic<bool> released{false};
  media::PlayerThread::setStartHold([&] {
    while (!released.load()) QThread::msleep(10);
  });
  // Let go however the test ends, before `released` goes.
  struct LetGo {
    std::atomic<bool>& released;
    ~LetGo() {
      released = true;
      media::PlayerThread::setStartHold({});
    }
  } letGo{released};
  auto window = std::make_unique<QWidget>();
  auto* strip = new MediaStrip(MediaStrip::Layout::VideoAbove, window.get());
  window->show();
  strip->setURL(clip(QStringLiteral("a.mp4")));
  strip->play();
  QTest::qWait(6000);  // past the watchdog's patience with a stuck thread
  EXPECT_TRUE(strip->findChildren<QVideoWidget*>().isEmpty()) << "made before the framework was up";
  ASSERT_NE(strip->findChild<QWidget*>(QStringLiteral("videoArea")), nullptr);
  EXPECT_EQ(strip->findChild<QWidget*>(QStringLiteral("videoArea"))->metaObject(),
            &QWidget::staticMetaObject);
  EXPECT_FALSE(strip->isVideoFullScreen());
  const auto players = strip->findChildren<media::PlayerThread*>();
  ASSERT_EQ(players.size(), 1);
  EXPECT_EQ(players[0]->replaced(), 0) << "a thread waiting on the start is not stuck";
  released = true;
  EXPECT_TRUE(eventually([&] { return !strip->findChildren<QVideoWidget*>().isEmpty(); }));
  EXPECT_TRUE(eventually([&] { return strip->playState() == MediaStrip::Playing; })) << now(*strip);
}

struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  int code, shift;
};

// A key pressed anywhere in the strip is reported once, as the virtual key
// and shift state the programs expect, and still reaches the control.
TEST(MediaStripKeys, ReportedOnceFromEveryControl) {
  const KeyCase cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0x41, 0},       {Qt::Key_A, Qt::ShiftModifier, 0x41, 1},
      {Qt::Key_5, Qt::ControlModifier, 0x35, 2},  {Qt::Key_Space, Qt::NoModifier, 0x20, 0},
      {Qt::Key_Return, Qt::AltModifier, 0x0D, 4}, {Qt::Key_Left, Qt::ShiftModifier, 0x25, 1},
      {Qt::Key_F5, Qt::NoModifier, 0x74, 0},      {Qt::Key_Escape, Qt::NoModifier, 0x1B, 0},
  };
  for (const auto layout : {MediaStrip::Layout::ControlsOnly, MediaStrip::Layout::VideoAbove}) {
    MediaStrip strip(layout);
    strip.resize(layout == MediaStrip::Layout::VideoAbove ? QSize(513, 297) : QSize(241, 46));
    strip.show();
    QApplication::setActiveWindow(&strip);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip, suitetest::patienceMs));
    std::vector<const char*> targets = {"", "playPause", "stop", "seek", "volume"};
    if (layout == MediaStrip::Layout::VideoAbove) {
      // The video surface comes with the player, and takes keys too.
      strip.setURL(clip(QStringLiteral("a.wav")));
      targets.push_back("videoArea");
    }
    QSignalSpy keys(&strip, &MediaStrip::keyDown);
    for (const std::string name : targets) {
      for (const KeyCase& c : cases) {
        // Looked up each time: a key on a button may have changed the item.
        QWidget* w = name.empty() ? &strip : control<QWidget>(strip, name.c_str());
        ASSERT_NE(w, nullptr);
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w) << name;
        keys.clear();
        QTest::keyClick(w, c.key, c.mods);
        // Each modifier is a key of its own, pressed first.
        const int modifiers = (c.shift & 1) + (c.shift >> 1 & 1) + (c.shift >> 2 & 1);
        ASSERT_EQ(keys.count(), 1 + modifiers) << name << " key " << c.key;
        EXPECT_EQ(keys.last().at(0).toInt(), c.code) << name << " key " << c.key;
        EXPECT_EQ(keys.last().at(1).toInt(), c.shift) << name << " key " << c.key;
      }
    }
    // The key goes on to the control it was meant for.
    auto* volume = control<QSlider>(strip, "volume");
    volume->setFocus();
    const int before = volume->value();
    QTest::keyClick(volume, Qt::Key_Right);
    EXPECT_GT(volume->value(), before);
  }
}

// Both embedded sizes show every control whole and side by side.
TEST(MediaStripLayout, FitsBothEmbeddedSizes) {
  struct Size {
    MediaStrip::Layout layout;
    QSize size;
    int trailing;
  };
  for (const Size& s : {Size{MediaStrip::Layout::ControlsOnly, {241, 46}, 34},
                        Size{MediaStrip::Layout::VideoAbove, {513, 297}, 0}}) {
    MediaStrip strip(s.layout);
    strip.setTrailingSpace(s.trailing);
    strip.resize(s.size);
    strip.show();
    QCoreApplication::processEvents();
    for (const bool withPlayer : {false, true}) {
      if (withPlayer) {
        strip.setURL(clip(QStringLiteral("a.wav")));
        QCoreApplication::processEvents();
      }
      // The host's button covers the right end of the buttons' row.
      const QWidget* row = strip.findChild<QWidget*>(QStringLiteral("playPause"));
      const QRect covered(s.size.width() - s.trailing, row->y(), s.trailing, row->height());
      std::vector<std::pair<const char*, QRect>> rects;
      for (const char* name : {"playPause", "stop", "seek", "volume", "status", "time", "videoArea"}) {
        const auto* w = strip.findChild<QWidget*>(QString::fromLatin1(name));
        if (!w) {
          EXPECT_STREQ(name, "videoArea") << "missing";
          EXPECT_EQ(s.layout, MediaStrip::Layout::ControlsOnly);
          continue;
        }
        const QRect r = w->geometry();
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(strip.rect().contains(r)) << name << " " << testing::PrintToString(r);
        EXPECT_FALSE(covered.intersects(r)) << name << " " << testing::PrintToString(r);
        EXPECT_GE(r.height(), w->minimumSizeHint().height()) << name;
        for (const auto& [other, o] : rects) EXPECT_FALSE(r.intersects(o)) << name << " overlaps " << other;
        rects.emplace_back(name, r);
      }
      EXPECT_GE(strip.findChild<QWidget*>(QStringLiteral("seek"))->width(), 60);
    }
  }
}

}  // namespace
