// The media strip: no player until the first item, every listed kind of file
// plays to its end headless, files it cannot play end in its status and
// nowhere else, its controls drive the player and report as the control
// does.
#include "mediastrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVideoWidget>
#include <memory>

#include "mediaclips.h"
#include "qtprinters.h"

namespace {

using namespace mediatest;

// Making the player costs start-up time, so nothing of it may exist before
// the first item; the item then comes with the stored settings.
TEST(MediaStripPlayer, MadeAtFirstItemWithStoredSettings) {
  for (const auto layout : {MediaStrip::Layout::ControlsOnly, MediaStrip::Layout::VideoAbove}) {
    MediaStrip strip(layout);
    strip.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip.findChildren<QMediaPlayer*>().isEmpty());
    EXPECT_TRUE(strip.findChildren<QVideoWidget*>().isEmpty());
    EXPECT_EQ(control<QSlider>(strip, "volume")->value(), 50);
    EXPECT_EQ(strip.playState(), MediaStrip::Undefined);
    strip.play();  // nothing to play yet: no player either
    EXPECT_TRUE(strip.findChildren<QMediaPlayer*>().isEmpty());

    strip.setURL(clip(QStringLiteral("a.wav")));
    const auto players = strip.findChildren<QMediaPlayer*>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players[0]->loops(), QMediaPlayer::Once);
    ASSERT_NE(players[0]->audioOutput(), nullptr);
    EXPECT_FLOAT_EQ(players[0]->audioOutput()->volume(), 0.5f);
    EXPECT_EQ(strip.findChildren<QVideoWidget*>().size(), layout == MediaStrip::Layout::VideoAbove ? 1 : 0);
    EXPECT_EQ(strip.URL(), clip(QStringLiteral("a.wav")));

    // The volume bar drives the output.
    control<QSlider>(strip, "volume")->setValue(20);
    EXPECT_FLOAT_EQ(players[0]->audioOutput()->volume(), 0.2f);
  }
}

struct PlayCase {
  const char* file;
  MediaStrip::Layout layout;
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.file; }
};

class MediaStripPlays : public testing::TestWithParam<PlayCase> {};

// Every listed kind plays once through to its end, with no screen and no
// sound device, and the notifications the programs listen to fire.
TEST_P(MediaStripPlays, ToItsEnd) {
  const QString name = QString::fromLatin1(GetParam().file);
  const QString path = clip(name);
  MediaStrip strip(GetParam().layout);
  strip.resize(GetParam().layout == MediaStrip::Layout::VideoAbove ? QSize(513, 297) : QSize(241, 46));
  strip.show();
  QSignalSpy states(&strip, &MediaStrip::playStateChanged);
  QSignalSpy statuses(&strip, &MediaStrip::statusChanged);

  strip.setURL(path);
  ASSERT_TRUE(eventually([&] { return strip.position() > 0 || strip.playState() == MediaStrip::MediaEnded; }))
      << now(strip);
  EXPECT_EQ(strip.statusText().contains(QStringLiteral("Cannot")), false) << strip.statusText().toStdString();
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  EXPECT_TRUE(sawState(states, MediaStrip::Playing));
  EXPECT_GE(statuses.count(), 2);  // playing, then finished
  EXPECT_EQ(strip.statusText(), QStringLiteral("Finished ") + name);
  EXPECT_GT(strip.duration(), 0.5);
  EXPECT_EQ(strayWindow(strip), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryListedKind, MediaStripPlays,
                         testing::Values(PlayCase{"a.avi", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.wmv", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.mov", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.mpg", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.mpeg", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.dat", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.mp4", MediaStrip::Layout::VideoAbove},
                                         PlayCase{"a.wav", MediaStrip::Layout::ControlsOnly},
                                         PlayCase{"a.mp3", MediaStrip::Layout::ControlsOnly},
                                         PlayCase{"a.wma", MediaStrip::Layout::ControlsOnly},
                                         // Music chosen in the drill may be a video: sound only.
                                         PlayCase{"b.mp4", MediaStrip::Layout::ControlsOnly},
                                         PlayCase{"b.wav", MediaStrip::Layout::VideoAbove}),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                           std::string n = info.param.file;
                           for (char& c : n)
                             if (c == '.') c = '_';
                           return n;
                         });

struct BadCase {
  const char* name;
  QByteArray bytes;
  bool exists;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class MediaStripCannotPlay : public testing::TestWithParam<BadCase> {};

// What it cannot play shows in its status text only, and the next item plays.
TEST_P(MediaStripCannotPlay, SaysSoAndGoesOn) {
  const QString name = QString::fromLatin1(GetParam().name);
  const QString path =
      GetParam().exists ? writeFile(name, GetParam().bytes) : fixtures() + QStringLiteral("/missing/") + name;
  MediaStrip strip(MediaStrip::Layout::VideoAbove);
  strip.show();
  QSignalSpy statuses(&strip, &MediaStrip::statusChanged);
  strip.setURL(path);
  ASSERT_TRUE(eventually([&] { return strip.statusText() == QStringLiteral("Cannot play ") + name; }))
      << now(strip);
  EXPECT_GE(statuses.count(), 1);
  EXPECT_NE(strip.playState(), int(MediaStrip::Playing));
  EXPECT_EQ(strayWindow(strip), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Play again tries the same item again and fails the same way.
  strip.play();
  ASSERT_TRUE(eventually([&] { return strip.statusText() == QStringLiteral("Cannot play ") + name; }))
      << now(strip);

  // Once the file holds something playable, choosing it again plays it.
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(clip(QStringLiteral("a.mp3")), path));
  strip.setURL(path);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Finished ") + name);
}

QByteArray garbage() {
  QByteArray b(64 * 1024, '\0');
  quint32 x = 12345;
  for (char& c : b) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MediaStripCannotPlay,
    testing::Values(BadCase{"noise.mp3", garbage(), true}, BadCase{"empty.wav", QByteArray(), true},
                    BadCase{"notes.mp4", QByteArray("not a film\r\n"), true},
                    BadCase{"gone.avi", QByteArray(), false}),
    [](const testing::TestParamInfo<BadCase>& info) {
      return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

// The strip's own buttons and bar drive a longer item the way a user expects.
TEST(MediaStripControls, PauseStopSeekAndReplace) {
  MediaStrip strip(MediaStrip::Layout::VideoAbove);
  strip.resize(513, 297);
  strip.show();
  auto* playPause = control<QToolButton>(strip, "playPause");
  auto* stop = control<QToolButton>(strip, "stop");
  auto* seek = control<QSlider>(strip, "seek");
  QSignalSpy states(&strip, &MediaStrip::playStateChanged);
  QSignalSpy jumps(&strip, &MediaStrip::positionChanged);

  strip.setURL(clip(QStringLiteral("long.mp4"), 20));
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  ASSERT_TRUE(eventually([&] { return strip.position() > 0 && strip.duration() > 10; })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Playing long.mp4"));
  EXPECT_EQ(jumps.count(), 0);  // steady playback is no jump

  QTest::mouseClick(playPause, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Paused); })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Paused long.mp4"));
  EXPECT_EQ(states.last().at(0).toInt(), int(MediaStrip::Paused));

  // A click in the middle of the bar jumps there.
  states.clear();
  const double before = strip.position();
  QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(seek->width() / 2, seek->height() / 2));
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_NEAR(jumps[0].at(0).toDouble(), before, 0.3);
  EXPECT_NEAR(jumps[0].at(1).toDouble(), strip.duration() / 2, strip.duration() / 10);
  ASSERT_TRUE(eventually([&] { return std::abs(strip.position() - jumps[0].at(1).toDouble()) < 0.5; }))
      << now(strip);
  EXPECT_EQ(strip.playState(), int(MediaStrip::Paused));  // a seek does not start it

  // A drag seeks once, where the handle is let go.
  jumps.clear();
  const int handle = seek->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, seek);
  const int from = QStyle::sliderPositionFromValue(seek->minimum(), seek->maximum(), seek->value(),
                                                   seek->width() - handle) +
                   handle / 2;
  const int y = seek->height() / 2;
  QTest::mousePress(seek, Qt::LeftButton, {}, QPoint(from, y));
  for (int x = from; x <= seek->width() * 3 / 4; x += 10) QTest::mouseMove(seek, QPoint(x, y));
  EXPECT_EQ(jumps.count(), 0);
  QTest::mouseRelease(seek, Qt::LeftButton, {}, QPoint(seek->width() * 3 / 4, y));
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_NEAR(jumps[0].at(1).toDouble(), strip.duration() * 3 / 4, strip.duration() / 10);
  const double dropped = jumps[0].at(1).toDouble();
  ASSERT_TRUE(eventually([&] { return std::abs(strip.position() - dropped) < 0.5; })) << now(strip);

  QTest::mouseClick(playPause, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  EXPECT_GE(strip.position(), dropped - 0.5);

  jumps.clear();
  QTest::mouseClick(stop, Qt::LeftButton);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Stopped); })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Stopped"));
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_DOUBLE_EQ(jumps[0].at(1).toDouble(), 0.0);
  EXPECT_EQ(seek->value(), 0);

  // Play after stop starts from the beginning; a second item replaces it at once.
  strip.play();
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  strip.setURL(clip(QStringLiteral("a.mp3")));
  EXPECT_EQ(strip.URL(), clip(QStringLiteral("a.mp3")));
  ASSERT_TRUE(eventually([&] { return strip.statusText() == QStringLiteral("Playing a.mp3"); }))
      << now(strip);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  EXPECT_LT(strip.duration(), 5);

  // Play after the end, or choosing the same item again, plays it over.
  strip.play();
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  strip.setURL(clip(QStringLiteral("a.mp3")));
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::Playing); })) << now(strip);
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);

  // An empty item stops and clears.
  strip.setURL(QString());
  EXPECT_EQ(strip.playState(), int(MediaStrip::Stopped));
  EXPECT_EQ(strip.statusText(), QStringLiteral("Ready"));
}

// Choices in quick succession, as arrow keys through a list make them, end
// on the last one, whatever the ones before it held.
TEST(MediaStripControls, QuickChoicesEndOnTheLast) {
  MediaStrip strip(MediaStrip::Layout::VideoAbove);
  strip.resize(513, 297);
  strip.show();
  const QStringList items = {writeFile(QStringLiteral("quick.mp3"), garbage()), clip(QStringLiteral("a.avi")),
                             fixtures() + QStringLiteral("/missing/quick.avi"), clip(QStringLiteral("a.mp4")),
                             clip(QStringLiteral("a.wav"))};
  for (int round = 0; round < 3; ++round)
    for (const QString& item : items) {
      strip.setURL(item);
      strip.play();
      QCoreApplication::processEvents();
    }
  ASSERT_TRUE(eventually([&] { return strip.playState() == int(MediaStrip::MediaEnded); })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Finished a.wav"));
  EXPECT_EQ(strip.URL(), clip(QStringLiteral("a.wav")));

  // A host may choose the next item from inside a notification of the player.
  bool chained = false;
  QObject::connect(&strip, &MediaStrip::playStateChanged, &strip, [&](int state) {
    if (state != MediaStrip::Playing || chained) return;
    chained = true;
    strip.setURL(clip(QStringLiteral("a.mp3")));
  });
  strip.setURL(clip(QStringLiteral("a.avi")));
  ASSERT_TRUE(eventually([&] { return chained && strip.playState() == int(MediaStrip::MediaEnded); }))
      << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Finished a.mp3"));
}

// A strip goes down with the window it sits in, whatever it is doing: its
// players and video surfaces with it, those of an item before included,
// whether they still wait to be retired or have been.

}  // namespace
