// The player on its own thread: a burst of items opens only the last, what
// is asked for while an item opens holds once it is open, and the thread
// that asks never waits for the player, nor for a thread that is stuck.
#include "playerthread.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QVideoSink>
#include <memory>
#include <random>

#include "mediaclips.h"

namespace {

using media::PlayerThread;
using mediatest::clip;
using mediatest::eventually;

QUrl url(const QString& path) {
  return QUrl::fromLocalFile(path);
}

std::string now(const PlayerThread& p) {
  const PlayerThread::State s = p.state();
  return s.source.fileName().toStdString() + ": media " + std::to_string(s.media) + ", playback " +
         std::to_string(s.playback) + ", error " + std::to_string(s.error) + ", at " +
         std::to_string(s.position) + " ms" + (s.opening ? ", opening" : "");
}

bool playingPast(const PlayerThread& p, const QUrl& u, qint64 ms) {
  return eventually([&] {
    const PlayerThread::State s = p.state();
    return s.source == u && !s.opening && s.playback == QMediaPlayer::PlayingState && s.position > ms;
  });
}

// Items chosen one after another faster than any opens: only the last
// plays, and the ones between are never opened.
TEST(PlayerThread, BurstOpensOnlyTheLast) {
  const QStringList clips = {clip(QStringLiteral("a.mp4"), 3), clip(QStringLiteral("a.avi"), 3),
                             clip(QStringLiteral("a.wav"), 3)};
  PlayerThread p;
  QVideoSink shown;
  p.setShownSink(&shown);
  for (int i = 0; i < 30; ++i) p.setSource(url(clips[i % 3]));
  const QUrl last = url(clips[29 % 3]);
  EXPECT_EQ(p.state().source, last);
  EXPECT_TRUE(p.state().opening);
  ASSERT_TRUE(playingPast(p, last, 200)) << now(p);
  EXPECT_LE(p.opened(), 3) << "at most the first, one between and the last";
  EXPECT_TRUE(shown.videoFrame().isValid() || last.fileName().endsWith(QStringLiteral(".wav")));

  // From one item that plays video to the next.
  for (int i = 0; i < 6; ++i) {
    const QUrl u = url(clips[i % 2]);
    p.setSource(u);
    ASSERT_TRUE(playingPast(p, u, 100)) << now(p);
    EXPECT_TRUE(eventually([&] { return shown.videoFrame().isValid(); })) << "its picture is shown";
  }
}

// A pause asked for while the item opens holds once it is open; the same
// item chosen again starts afresh.
TEST(PlayerThread, WishesWhileOpeningHoldOnceOpen) {
  const QUrl u = url(clip(QStringLiteral("a.mp4"), 4));
  PlayerThread p;
  p.setSource(u);
  p.pause();
  ASSERT_TRUE(eventually([&] { return !p.state().opening; })) << now(p);
  QTest::qWait(300);
  PlayerThread::State s = p.state();
  EXPECT_EQ(s.playback, QMediaPlayer::PausedState) << now(p);
  EXPECT_EQ(s.position, 0) << now(p);

  p.play();
  ASSERT_TRUE(playingPast(p, u, 1600)) << now(p);
  p.setSource(u);
  ASSERT_TRUE(eventually([&] {
    const PlayerThread::State n = p.state();
    return !n.opening && n.playback == QMediaPlayer::PlayingState && n.position < 1500;
  })) << now(p);
}

// An item that cannot open says so, and the next one plays.
TEST(PlayerThread, FailureThenTheNextPlays) {
  PlayerThread p;
  const QUrl gone = url(mediatest::fixtures() + QStringLiteral("/no-such.mp4"));
  p.setSource(gone);
  ASSERT_TRUE(eventually([&] { return p.state().error != QMediaPlayer::NoError; })) << now(p);
  EXPECT_FALSE(p.state().opening);
  const QUrl good = url(clip(QStringLiteral("a.wav"), 3));
  p.setSource(good);
  ASSERT_TRUE(playingPast(p, good, 100)) << now(p);
  p.setSource(QUrl());
  ASSERT_TRUE(eventually([&] { return p.state().media == QMediaPlayer::NoMedia; })) << now(p);
}

// A failed pipeline may report its failure again as it is taken down, late,
// when the next item is already set: that report is not the next item's.
TEST(PlayerThread, ALateReportOfAFailedItemIsNotTheNextOnes) {
  PlayerThread p;
  const QUrl gone = url(mediatest::fixtures() + QStringLiteral("/no-such.mp4"));
  const QUrl good = url(clip(QStringLiteral("a.wav"), 3));
  for (const QUrl& next : {good, gone, good}) {
    p.setSource(gone);
    ASSERT_TRUE(eventually([&] { return p.state().error != QMediaPlayer::NoError; })) << now(p);
    p.setSource(next);
    p.runWithPlayer([](QMediaPlayer& player) {
      emit player.errorOccurred(QMediaPlayer::ResourceError, QStringLiteral("late"));
    });
    if (next == good) {
      ASSERT_TRUE(playingPast(p, good, 100)) << now(p);
    } else {
      // A failed item chosen again is read afresh, and fails again.
      ASSERT_TRUE(eventually([&] { return !p.state().opening && p.state().error != QMediaPlayer::NoError; }))
          << now(p);
    }
  }
}

// Items that cannot play (random bytes, zero bytes, a sound cut off half-way)
// and then a good one, again and again: the good one plays every time. Now
// and then the framework ended the good one the moment it started.
TEST(PlayerThread, AGoodItemPlaysAfterBrokenOnesEveryTime) {
  const auto file = [](const QString& name, const QByteArray& bytes) {
    QFile f(mediatest::fixtures() + QLatin1Char('/') + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return url(f.fileName());
  };
  std::mt19937 rng(7);
  QByteArray noise(256 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  QFile whole(clip(QStringLiteral("whole.wav"), 4));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray wav = whole.readAll();
  const QList<QUrl> broken = {file(QStringLiteral("broken-noise.avi"), noise),
                              file(QStringLiteral("broken-zero.mp4"), {}),
                              file(QStringLiteral("broken-halfway.wav"), wav.left(wav.size() / 2))};
  const QUrl good = url(clip(QStringLiteral("a.wav"), 3));
  PlayerThread p;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const QUrl& b : broken) {
      p.setSource(b);
      p.play();
      ASSERT_TRUE(eventually([&] {
        const PlayerThread::State s = p.state();
        return !s.opening && (s.error != QMediaPlayer::NoError || s.position > 0);
      })) << now(p);
    }
    p.setSource(good);
    p.play();
    ASSERT_TRUE(playingPast(p, good, 100)) << now(p);
  }
}

// An item slower to open than the limit, as on a busy machine, still plays
// once open, with what was asked for meanwhile; a newer wish goes ahead of
// one that takes that long.
TEST(PlayerThread, ASlowItemPlaysOnceOpen) {
  PlayerThread p(nullptr, 4000, 1);
  const QUrl u = url(clip(QStringLiteral("a.mp4"), 4));
  p.setSource(u);
  p.setPosition(1000);
  ASSERT_TRUE(playingPast(p, u, 1000)) << now(p);
  const QUrl next = url(clip(QStringLiteral("a.wav"), 3));
  p.setSource(u);
  p.setSource(next);
  ASSERT_TRUE(playingPast(p, next, 100)) << now(p);
}

// A playback thread that stops answering, as one does when the media
// framework deadlocks, is given up: a new player plays the item last asked
// for with the settings last given. The end waits for no stuck thread, and
// threads that come back after their owner has gone report to no one.
TEST(PlayerThread, AStuckThreadIsGivenUpAndTheItemStillPlays) {
  const QUrl u = url(clip(QStringLiteral("a.wav"), 4));
  QSemaphore held;
  auto p = std::make_unique<PlayerThread>(nullptr, 1000);
  p->setVolume(0.25f);
  p->setMuted(true);
  p->runOnPlaybackThread([&held] { held.acquire(); });
  p->setSource(u);
  ASSERT_TRUE(playingPast(*p, u, 200)) << now(*p);
  // A busy machine may keep the new thread from answering in time as well.
  EXPECT_GE(p->replaced(), 1);
  EXPECT_FLOAT_EQ(p->state().volume, 0.25f);
  EXPECT_TRUE(p->state().muted);

  p->runOnPlaybackThread([&held] { held.acquire(); });
  p.reset();  // waits a while for the stuck thread, not for good
  held.release(2);
  QTest::qWait(1000);  // both threads end and are deleted meanwhile
}

}  // namespace
