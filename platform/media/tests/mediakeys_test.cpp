// The media strip's own keys, double-click and speed menu: each key does its
// one thing from every control and is still reported once, nothing of them
// makes a player before the first item, and full screen gives the video back
// to the strip where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVideoWidget>
#include <memory>

#include "mediaclips.h"
#include "mediastrip.h"
#include "patience.h"
#include "playerthread.h"
#include "qtprinters.h"

namespace {

using mediatest::clip;
using mediatest::eventually;
using mediatest::now;

QWidget* control(const MediaStrip& strip, const std::string& name) {
  if (name.empty()) return const_cast<MediaStrip*>(&strip);
  auto* w = strip.findChild<QWidget*>(QString::fromStdString(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// The one player every item goes to, once there is one.
media::PlayerThread* player(const MediaStrip& strip) {
  return strip.findChild<media::PlayerThread*>();
}

QVideoWidget* surface(const MediaStrip& strip) {
  return strip.findChild<QVideoWidget*>(QStringLiteral("videoArea"));
}

// Presses `key` on `target` with the focus there and checks it was reported
// exactly once.
void press(MediaStrip& strip, QWidget* target, Qt::Key key, int code) {
  QSignalSpy keys(&strip, &MediaStrip::keyDown);
  target->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), target)
      << target->objectName().toStdString() << " focus at "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
      << " active "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  QTest::keyClick(target, key);
  ASSERT_EQ(keys.count(), 1) << target->objectName().toStdString() << " key " << key;
  EXPECT_EQ(keys[0].at(0).toInt(), code);
  EXPECT_EQ(keys[0].at(1).toInt(), 0);
}

struct ShownStrip {
  explicit ShownStrip(MediaStrip::Layout layout) : strip(layout) {
    strip.resize(layout == MediaStrip::Layout::VideoAbove ? QSize(513, 297) : QSize(241, 46));
    strip.show();
    QApplication::setActiveWindow(&strip);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&strip, suitetest::patienceMs));
  }
  MediaStrip strip;
};

// A playing 20-second item, then stopped at its start.
void atStartOfLongItem(MediaStrip& strip) {
  strip.setURL(clip(QStringLiteral("long.mp4"), 20));
  ASSERT_TRUE(eventually([&] {
    return strip.playState() == int(MediaStrip::Playing) && strip.duration() > 10;
  })) << now(strip);
  strip.stop();
  ASSERT_TRUE(eventually([&] { return strip.position() < 0.1; })) << now(strip);
}

struct KeyRow {
  const char* target;  // "" for the strip itself
  Qt::Key key;
  int code;
  int state;  // expected after the key; -1 unchecked
  double at;  // seconds; -1 unchecked
  int volume;
  bool muted;
};

// Run in order on one item: each row starts where the row before left off.
TEST(MediaKeys, EachKeyDoesItsOneThingFromEveryControl) {
  using S = MediaStrip;
  const KeyRow rows[] = {
      // Seeking from stop pauses there, and play goes on from there.
      {"", Qt::Key_Right, 0x27, S::Paused, 5, 50, false},
      {"seek", Qt::Key_Right, 0x27, S::Paused, 10, 50, false},
      {"playPause", Qt::Key_Left, 0x25, S::Paused, 5, 50, false},
      {"videoArea", Qt::Key_Left, 0x25, S::Paused, 0, 50, false},
      {"stop", Qt::Key_Left, 0x25, S::Paused, 0, 50, false},  // not before the start
      {"videoArea", Qt::Key_Right, 0x27, S::Paused, 5, 50, false},
      // Up and Down are the volume's, even on the position bar.
      {"seek", Qt::Key_Up, 0x26, S::Paused, 5, 55, false},
      {"videoArea", Qt::Key_Up, 0x26, S::Paused, 5, 60, false},
      {"playPause", Qt::Key_Down, 0x28, S::Paused, 5, 55, false},
      // The volume bar keeps its own arrows, at the same step.
      {"volume", Qt::Key_Right, 0x27, S::Paused, 5, 60, false},
      {"volume", Qt::Key_Left, 0x25, S::Paused, 5, 55, false},
      {"", Qt::Key_M, 0x4D, S::Paused, 5, 55, true},
      {"volume", Qt::Key_Down, 0x28, S::Paused, 5, 50, true},  // muted stays muted
      {"seek", Qt::Key_M, 0x4D, S::Paused, 5, 50, false},
      // Space on a button plays or pauses, and does not also press it.
      {"stop", Qt::Key_Space, 0x20, S::Playing, -1, 50, false},
      {"seek", Qt::Key_Space, 0x20, S::Paused, -1, 50, false},
      {"playPause", Qt::Key_Space, 0x20, S::Playing, -1, 50, false},
      {"", Qt::Key_Space, 0x20, S::Paused, -1, 50, false},
  };
  ShownStrip shown(MediaStrip::Layout::VideoAbove);
  MediaStrip& strip = shown.strip;
  atStartOfLongItem(strip);
  media::PlayerThread* p = player(strip);
  ASSERT_NE(p, nullptr);
  const int opened = p->opened();
  auto* volume = qobject_cast<QSlider*>(control(strip, "volume"));
  double lastAt = 0;
  for (const KeyRow& r : rows) {
    SCOPED_TRACE(std::string(r.target) + " key " + std::to_string(r.key));
    press(strip, control(strip, r.target), r.key, r.code);
    ASSERT_TRUE(eventually([&] { return strip.playState() == r.state; })) << now(strip);
    if (r.at >= 0) {
      ASSERT_TRUE(eventually([&] { return std::abs(strip.position() - r.at) < 0.3; })) << now(strip);
    } else if (r.state == S::Playing) {
      // Plays on from where it was.
      EXPECT_GE(strip.position(), lastAt - 0.3) << now(strip);
    }
    lastAt = strip.position();
    EXPECT_EQ(volume->value(), r.volume);
    EXPECT_TRUE(eventually([&] { return p->state().volume == r.volume / 100.0f; })) << p->state().volume;
    EXPECT_EQ(strip.isMuted(), r.muted);
    EXPECT_TRUE(eventually([&] { return p->state().muted == r.muted; }));
    EXPECT_EQ(p->opened(), opened);  // no key reads the item afresh
  }
  // Mute holds for the next item.
  strip.setMuted(true);
  strip.setURL(clip(QStringLiteral("short.mp4"), 1));
  ASSERT_TRUE(eventually([&] { return p->opened() == opened + 1 && !p->state().opening; }));
  EXPECT_TRUE(p->state().muted);
}

// Before the first item the keys, double-click and menu work on what there
// is, and make nothing of the player.
TEST(MediaKeys, BeforeAnyItemMakeNoPlayer) {
  for (const auto layout : {MediaStrip::Layout::ControlsOnly, MediaStrip::Layout::VideoAbove}) {
    ShownStrip shown(layout);
    MediaStrip& strip = shown.strip;
    const bool video = layout == MediaStrip::Layout::VideoAbove;
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Space, 0x20}, {Qt::Key_Left, 0x25}, {Qt::Key_Right, 0x27},  {Qt::Key_Up, 0x26},
        {Qt::Key_M, 0x4D},     {Qt::Key_F, 0x46},    {Qt::Key_Escape, 0x1B}, {Qt::Key_M, 0x4D}};
    for (const char* target : {"", "playPause", "seek", "videoArea"}) {
      if (!video && std::string(target) == "videoArea") continue;
      for (const auto& [key, code] : keys) press(strip, control(strip, target), key, code);
    }
    if (video) {
      QWidget* area = control(strip, "videoArea");
      QTest::mouseDClick(area, Qt::LeftButton);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, area->rect().center(), area->mapToGlobal(QPoint()));
      QApplication::sendEvent(area, &menu);
      auto* speeds = strip.findChild<QMenu*>(QStringLiteral("speedMenu"));
      ASSERT_NE(speeds, nullptr);
      speeds->actions().last()->trigger();
      speeds->hide();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(player(strip), nullptr);
    EXPECT_TRUE(strip.findChildren<QVideoWidget*>().isEmpty());
    EXPECT_FALSE(strip.isVideoFullScreen());
    EXPECT_EQ(strip.playState(), int(MediaStrip::Undefined));
    // One Up at each target; M twice at each.
    EXPECT_EQ(qobject_cast<QSlider*>(control(strip, "volume"))->value(), video ? 70 : 65);
    EXPECT_FALSE(strip.isMuted());

    // What was set then comes with the first player.
    strip.setMuted(true);
    strip.setURL(clip(QStringLiteral("short.mp4"), 1));
    ASSERT_NE(player(strip), nullptr);
    const double rate = video ? 2.0 : 1.0;
    EXPECT_TRUE(eventually([&] {
      const media::PlayerThread::State s = player(strip)->state();
      return !s.opening && s.muted && s.volume == (video ? 0.7f : 0.65f) && s.rate == rate;
    })) << player(strip)->state().rate;
  }
}

// F, Esc and double-clicks take the video out to the whole screen and give
// it back to the strip at the size it had; the rest of the strip stays put.
TEST(MediaKeys, FullScreenAndBack) {
  ShownStrip shown(MediaStrip::Layout::VideoAbove);
  MediaStrip& strip = shown.strip;
  atStartOfLongItem(strip);
  QVideoWidget* video = surface(strip);
  ASSERT_NE(video, nullptr);
  const QRect inStrip = video->geometry();
  const QRect seekAt = control(strip, "seek")->geometry();
  const int slot = strip.layout()->indexOf(video);
  ASSERT_GE(slot, 0);

  auto expectFull = [&] {
    ASSERT_TRUE(strip.isVideoFullScreen());
    EXPECT_TRUE(video->isWindow());
    EXPECT_TRUE(video->isFullScreen());
    EXPECT_TRUE(video->isVisible());
    EXPECT_EQ(video->parent(), &strip);  // still the strip's, for its keys and its end
    EXPECT_EQ(strip.layout()->indexOf(video), -1);
    EXPECT_EQ(control(strip, "seek")->geometry(), seekAt);
    // The keys go to it from now on.
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == video; }));
  };
  auto expectBack = [&] {
    ASSERT_FALSE(strip.isVideoFullScreen());
    EXPECT_FALSE(video->isWindow());
    EXPECT_FALSE(video->isFullScreen());
    EXPECT_TRUE(video->isVisible());
    EXPECT_EQ(strip.layout()->indexOf(video), slot);
    ASSERT_TRUE(eventually([&] { return video->geometry() == inStrip; }))
        << testing::PrintToString(video->geometry());
    EXPECT_EQ(control(strip, "seek")->geometry(), seekAt);
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == &strip; }));
  };

  press(strip, control(strip, "seek"), Qt::Key_F, 0x46);
  expectFull();
  // The strip's keys go on in full screen.
  press(strip, video, Qt::Key_Space, 0x20);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  press(strip, video, Qt::Key_Escape, 0x1B);
  expectBack();
  press(strip, video, Qt::Key_F, 0x46);
  expectFull();
  press(strip, video, Qt::Key_F, 0x46);
  expectBack();
  // Outside full screen Esc is not the player's: it goes on to the control.
  press(strip, video, Qt::Key_Escape, 0x1B);
  EXPECT_FALSE(strip.isVideoFullScreen());

  // One double-click, one change, wherever inside the surface it lands.
  QWidget* inner = video;
  for (QWidget* w : video->findChildren<QWidget*>())
    if (w->isVisible()) inner = w;
  QTest::mouseDClick(inner, Qt::LeftButton);
  expectFull();
  QTest::mouseDClick(inner, Qt::LeftButton);
  expectBack();

  // Closed by the window manager, it comes back instead of vanishing.
  strip.setVideoFullScreen(true);
  expectFull();
  video->close();
  expectBack();

  // A new item shows in the strip, on a surface at the same place.
  strip.setVideoFullScreen(true);
  expectFull();
  strip.setURL(clip(QStringLiteral("short.mp4"), 1));
  EXPECT_FALSE(strip.isVideoFullScreen());
  video = surface(strip);
  ASSERT_NE(video, nullptr);
  expectBack();
  EXPECT_TRUE(QApplication::topLevelWidgets().contains(&strip));
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w != &strip && w->isVisible() && w->isFullScreen()) << w->metaObject()->className();
}

// The speed menu sets the rate, shows the one in force, and the rate holds
// for the next item.
TEST(MediaKeys, SpeedMenu) {
  ShownStrip shown(MediaStrip::Layout::VideoAbove);
  MediaStrip& strip = shown.strip;
  atStartOfLongItem(strip);
  auto openMenu = [&] {
    QWidget* area = surface(strip);
    QContextMenuEvent e(QContextMenuEvent::Mouse, area->rect().center(),
                        area->mapToGlobal(area->rect().center()));
    QApplication::sendEvent(area, &e);
    auto* menu = strip.findChild<QMenu*>(QStringLiteral("speedMenu"));
    EXPECT_TRUE(menu && menu->isVisible());
    return menu;
  };
  auto checked = [](const QMenu* menu) {
    QStringList on;
    for (const QAction* a : menu->actions())
      if (a->isChecked()) on << a->text();
    return on;
  };

  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  QStringList offered;
  for (const QAction* a : menu->actions())
    if (a->isCheckable()) offered << a->text();
  EXPECT_EQ(offered, (QStringList{QStringLiteral("0.5×"), QStringLiteral("0.75×"), QStringLiteral("1×"),
                                  QStringLiteral("1.25×"), QStringLiteral("1.5×"), QStringLiteral("2×")}));
  EXPECT_EQ(checked(menu), QStringList{QStringLiteral("1×")});

  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("1.5×")) a->trigger();
  menu->hide();
  EXPECT_TRUE(eventually([&] { return player(strip)->state().rate == 1.5; }));
  EXPECT_DOUBLE_EQ(strip.playbackRate(), 1.5);
  EXPECT_EQ(checked(openMenu()), QStringList{QStringLiteral("1.5×")});
  menu->hide();

  // Still 1.5 on the next item: a learner who watches faster keeps doing so.
  const int before = player(strip)->opened();
  strip.setURL(clip(QStringLiteral("short.mp4"), 1));
  EXPECT_TRUE(
      eventually([&] { return player(strip)->opened() == before + 1 && !player(strip)->state().opening; }));
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  EXPECT_DOUBLE_EQ(player(strip)->state().rate, 1.5);
  EXPECT_EQ(checked(openMenu()), QStringList{QStringLiteral("1.5×")});
  menu->hide();
}

// Without a video area F and double-clicks are nobody's, and nothing goes
// full screen.
TEST(MediaKeys, NoFullScreenWithoutVideo) {
  ShownStrip shown(MediaStrip::Layout::ControlsOnly);
  MediaStrip& strip = shown.strip;
  strip.setURL(clip(QStringLiteral("short.mp4"), 1));
  for (const char* target : {"", "playPause", "seek"}) {
    press(strip, control(strip, target), Qt::Key_F, 0x46);
    QTest::mouseDClick(control(strip, target), Qt::LeftButton);
  }
  EXPECT_FALSE(strip.isVideoFullScreen());
  strip.setVideoFullScreen(true);
  EXPECT_FALSE(strip.isVideoFullScreen());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible() && w->isFullScreen());
}

}  // namespace
