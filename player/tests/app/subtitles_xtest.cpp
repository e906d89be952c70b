// Subtitles seen as the student sees them, on a real X server: the line is
// on the screen's pixels over a playing clip whose picture shows around it,
// it follows the clip's position through seeking, it goes from the screen
// with its toggle, and it stays over the picture, larger, in full screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "clipmaker.h"
#include "coursewatcher.h"
#include "mediastrip.h"
#include "patience.h"
#include "playerwindow.h"
#include "playerwindowtest.h"
#include "scratchfolder.h"
#include "subtitleoverlay.h"
#include "subtitles.h"
#include "watchkeeper.h"

using chapterview::CourseWatcher;
using chapterview::SubtitleOverlay;

namespace {

const char* kSrt =
    "1\r\n00:00:00,000 --> 00:00:04,000\r\nSUBTITLE ONE\r\n\r\n"
    "2\r\n00:00:06,000 --> 00:00:09,500\r\nSECOND LINE\r\n";

struct Count {
  int white = 0, black = 0, picture = 0, other = 0;
};

// The clip is plain blue: the line's white type is the only white there can be.
Count pixels(const QImage& shot, const QRect& area) {
  Count c;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor p = shot.pixelColor(x, y);
      if (p.red() > 200 && p.green() > 200 && p.blue() > 200)
        ++c.white;
      else if (p.red() < 40 && p.green() < 40 && p.blue() < 40)
        ++c.black;
      else if (p.blue() > 150 && p.red() < 90 && p.green() < 90)
        ++c.picture;
      else
        ++c.other;
    }
  return c;
}

class SubtitlesOnScreen : public PlayerWindowTest {
 protected:
  void SetUp() override {
    PlayerWindowTest::SetUp();
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state_.path().string()));
    content.folder("Course");
    const QString failure = suitetest::makeClip(
        content.path(QStringLiteral("Course/lesson.mp4")),
        {.seconds = 12, .picture = QStringLiteral("color=c=0x0000ff"), .size = QStringLiteral("320x240")});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    content.file("Course/LESSON.SRT", kSrt);  // another letter case than the clip's
  }
  void TearDown() override {
    w.reset();
    qunsetenv("XDG_STATE_HOME");
  }

  CourseWatcher& watcher() { return w->watcher(); }
  qint64 at() const { return std::llround(w->wmp->position() * 1000); }

  // The lower part of the picture, in screen pixels, and what is on it.
  Count underPicture() {
    QWidget* s = w->wmp->videoSurface();
    const QRect r(s->mapToGlobal(QPoint(0, s->height() / 2)), QSize(s->width(), s->height() / 2));
    const QImage shot = s->screen()->grabWindow(0).toImage();
    return pixels(shot, r.intersected(shot.rect()));
  }
  // Paused at ms, and waited until the line has had time to follow.
  void pausedAt(qint64 ms) {
    w->wmp->pause();
    w->wmp->setPosition(ms / 1000.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::llabs(at() - ms) < 300; }, 10000)) << at();
    QTest::qWait(SubtitleOverlay::tickMs * 4 + 300);  // the tick, and a frame drawn
  }

  suitetest::ScratchFolder state_{"subtitles-state"};
};

TEST_F(SubtitlesOnScreen, TheLineIsOverThePictureInStepWithThePosition) {
  startOn(content.path());
  pickChapterRow(*w, w->cboChapter->findText(QStringLiteral("Course")));
  clickMediaRow(*w, 0);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return w->wmp->playState() == MediaStrip::Playing && at() > 800; }, 20000));
  // Playing: the line's white type is on the screen over the clip's blue
  // picture (a picture covered by the player window's own widgets shows no
  // blue).
  Count playing;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        playing = underPicture();
        return playing.white > 40 && playing.picture > playing.black / 2;
      },
      3000))
      << playing.white << " white, " << playing.picture << " blue, " << playing.black << " black";
  EXPECT_EQ(watcher().subtitles().shownText(), QStringLiteral("SUBTITLE ONE"));

  // Sought about: the line is the file's for the clip's own position.
  const chapterview::Subtitles file = chapterview::parseSrt(kSrt);
  for (const qint64 ms : {1500, 5000, 7000, 3000, 10000}) {
    pausedAt(ms);
    EXPECT_EQ(watcher().subtitles().shownText(), QString::fromStdString(file.textAt(at()))) << "at " << at();
  }
  // The toggle takes the line from the screen and gives it back.
  pausedAt(7000);
  Count small;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (small = underPicture()).white > 40; }, suitetest::patienceMs))
      << small.white;
  watcher().subtitlesButton()->click();
  Count hidden;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (hidden = underPicture()).white == 0; }, suitetest::patienceMs))
      << hidden.white << " white, " << hidden.picture << " blue";
  EXPECT_EQ(watcher().subtitles().shownText(), QString());
  watcher().subtitlesButton()->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return underPicture().white > 40; }, suitetest::patienceMs));
  EXPECT_EQ(watcher().subtitles().shownText(), QStringLiteral("SECOND LINE"));

  // Full screen: over the whole screen's picture, in larger type.
  w->wmp->setVideoFullScreen(true);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w->wmp->videoSurface()->isWindow() && w->wmp->videoSurface()->width() > 1000; }, 10000));
  QTest::qWait(800);
  const Count full = underPicture();
  EXPECT_GT(full.white, small.white * 2);
  w->wmp->setVideoFullScreen(false);
}

}  // namespace
