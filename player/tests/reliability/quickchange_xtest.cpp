// A student clicking through items faster than they open: 200 changes
// between clips of three formats, some while the last one still opens, some
// while its video plays. After every change the window must answer (its
// event loop never frozen), show the item's description and keep it
// selected, and at the end the last item plays. Under Xvfb, where the video
// surface is a real one. How long the loop was held up is a figure the test
// prints, not a bound it asserts: on a shared machine a timed bound fails
// for the machine, not for the program.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <cstdio>
#include <random>

#include "clipmaker.h"
#include "mediastrip.h"
#include "patience.h"
#include "playerwindow.h"
#include "playerwindowtest.h"
#include "qtprinters.h"

namespace {

constexpr int kChanges = 200;
// A window held up this long is frozen, whatever the machine is doing.
constexpr int kFrozenMs = 3000;

// A clip of `seconds`, picture and tone, or tone alone.
void makeClip(const QString& path, int seconds) {
  const QString failure = suitetest::makeClip(path, {.seconds = seconds, .sampleRate = 22050});
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// The longest time the event loop went without running a 5 ms timer.
class Heartbeat {
 public:
  Heartbeat() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { worst_ = std::max(worst_, since_.restart()); });
    since_.start();
    timer_.start();
  }
  // The worst gap since the last call, and the clock started afresh.
  qint64 take() {
    const qint64 w = std::max(worst_, since_.elapsed());
    worst_ = 0;
    return w;
  }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 worst_ = 0;
};

using QuickChanges = PlayerWindowTest;

TEST_F(QuickChanges, WindowAnswersAfterEveryChange) {
  const char* const kinds[] = {"mp4", "avi", "wav"};
  QStringList names;
  for (int i = 0; i < 6; ++i) {
    const QString name = QStringLiteral("clip%1.%2").arg(i).arg(QLatin1String(kinds[i % 3]));
    content.folder("Mix");
    makeClip(content.path(QStringLiteral("Mix/") + name), 4);
    content.file("Mix/Desc_" + name.section(QLatin1Char('.'), 0, 0).toUtf8() + ".txt",
                 "About " + name.toUtf8());
    names << name;
  }
  startOn(content.path());
  chooseChapterByKeys(*w, QStringLiteral("Mix"));
  QAbstractItemView* list = w->findChild<QAbstractItemView*>(QStringLiteral("lstMedia"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 6);
  QTest::qWait(300);  // as long as a student takes from the chapter to an item

  // Made once the media framework has started after the chapter was chosen,
  // which on a busy machine (or under the sanitizers) takes a while.
  QVideoWidget* surface = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (surface = w->wmp->findChild<QVideoWidget*>()) != nullptr; },
                              suitetest::patienceMs))
      << "no picture surface after the chapter was chosen";
  int firstFrameAt = -1;  // the change during which the first frame came
  int change = 0;
  QObject::connect(surface->videoSink(), &QVideoSink::videoFrameChanged, surface, [&](const QVideoFrame& f) {
    if (f.isValid() && firstFrameAt < 0) firstFrameAt = change;
  });

  std::mt19937 rng(20261218);
  Heartbeat beat;
  qint64 longest = 0;  // once the surface draws (its first frame sets up its drawing)
  int over100 = 0;
  QString last;
  for (; change < kChanges; ++change) {
    // Never the same item twice in a row, so every change is a new source.
    int row;
    do row = static_cast<int>(rng() % 6);
    while (list->model()->index(row, 0).data().toString() == last);
    const QModelIndex at = list->model()->index(row, 0);
    last = at.data().toString();
    beat.take();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
    // Waits of 0 to 150 ms: a change lands while the item before still opens, or plays.
    QTest::qWait(static_cast<int>(rng() % 151));
    const qint64 gap = beat.take();
    const bool drawing = firstFrameAt >= 0 && change > firstFrameAt + 1;
    if (drawing) {
      longest = std::max(longest, gap);
      over100 += gap >= 100 ? 1 : 0;
    }
    ASSERT_LT(gap, kFrozenMs) << "change " << change << " to " << last.toStdString() << " froze the window";
    ASSERT_EQ(list->currentIndex().row(), row) << "change " << change;
    ASSERT_EQ(w->txtDescription->toPlainText(), QStringLiteral("About ") + last) << "change " << change;
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return w->wmp->statusText() == QStringLiteral("Playing ") + last && w->wmp->position() > 0.2; },
      30000))
      << "the last item plays; the strip says \"" << w->wmp->statusText().toStdString() << "\"";
  EXPECT_LT(beat.take(), kFrozenMs);
  EXPECT_TRUE(boxes.shown.isEmpty());
  std::printf("quick changes: longest hold-up once drawing %lld ms, %d of %d changes at 100 ms or more\n",
              static_cast<long long>(longest), over100, kChanges);
}

}  // namespace
