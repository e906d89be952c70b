// The window under a real X server, with openbox managing it (and, built a
// second time, with no window manager at all): what a collapsed window shows
// at its outer height, what maximising does, and where a failed start-up
// puts the window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "mediastrip.h"
#include "playerwindow.h"
#include "playerwindowtest.h"
#include "qtprinters.h"

namespace {

class UnderWindowManager : public PlayerWindowTest {
 protected:
  void clickItem(int row) {
    QAbstractItemView* list = w->findChild<QAbstractItemView*>(QStringLiteral("lstMedia"));
    ASSERT_NE(list, nullptr);
    const QModelIndex at = list->model()->index(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
  }
  bool outerHeightIs(int pixels) {
    return QTest::qWaitFor([&] { return w->frameGeometry().height() == pixels; }, 10000);
  }
  // The lowest rows of the window's client area as the screen shows them.
  QImage bottomRows(int rows) const {
    const QPoint at = w->mapToGlobal(QPoint(0, w->height() - rows));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), rows).toImage();
  }
};

// Collapsed, the window ends above the player whatever the frame and menu
// bar leave of its outer height: nothing of the player shows, and it plays on.
TEST_F(UnderWindowManager, CollapsedShowsNothingOfThePlayer) {
  startOn(content.path());
  chooseChapterByKeys(*w, QStringLiteral("Alpha"));
  clickItem(0);
  ASSERT_TRUE(outerHeightIs(655)) << w->frameGeometry().height();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->wmp->position() > 0.3; }, 30000)) << "the item plays";

  chooseChapterByKeys(*w, QStringLiteral("Beta"));
  ASSERT_TRUE(outerHeightIs(338)) << w->frameGeometry().height();
  QTest::qWait(300);  // the server has drawn what it shows
  const QImage rows = bottomRows(8);
  for (int y = 0; y < rows.height(); ++y)
    for (int x = 0; x < rows.width(); ++x)
      ASSERT_EQ(rows.pixelColor(x, y), QColor(64, 64, 64)) << "at " << x << ", " << y << " from the bottom";
  const double before = w->wmp->position();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->wmp->position() > before + 0.3; }, 30000)) << "and plays on";

  // Expanded again, the player shows.
  clickItem(0);
  ASSERT_TRUE(outerHeightIs(655)) << w->frameGeometry().height();
  EXPECT_TRUE(w->wmp->isVisible());
}

// Maximising (the window manager offers it whatever the hints say) gives
// the window back its own size at once, collapsed or expanded.
TEST_F(UnderWindowManager, MaximisedGoesBackAtOnce) {
  startOn(content.path());
  // The frame may come after the window has shown.
  ASSERT_TRUE(outerHeightIs(338)) << w->frameGeometry().height();
  const QSize collapsed = w->frameGeometry().size();
  w->showMaximized();
  QTest::qWait(500);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !w->isMaximized() && w->frameGeometry().size() == collapsed; }, 10000))
      << w->frameGeometry().width() << " x " << w->frameGeometry().height();

  chooseChapterByKeys(*w, QStringLiteral("Alpha"));
  clickItem(1);
  ASSERT_TRUE(outerHeightIs(655)) << w->frameGeometry().height();
  const QSize expanded = w->frameGeometry().size();
  w->showMaximized();
  QTest::qWait(500);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !w->isMaximized() && w->frameGeometry().size() == expanded; }, 10000))
      << w->frameGeometry().width() << " x " << w->frameGeometry().height();
}

// After a start-up failure the window keeps its design size and is centred
// on the screen with its frame, as after a start that went well.
TEST_F(UnderWindowManager, FailedStartUpIsCentred) {
  QFile::remove(content.path(QStringLiteral("readMe1st.txt")));
  startOn(content.path());
  ASSERT_EQ(boxes.shown.size(), 1);
  const QPoint centre = w->screen()->geometry().center();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QPoint c = w->frameGeometry().center();
        return std::abs(c.x() - centre.x()) <= 1 && std::abs(c.y() - centre.y()) <= 1;
      },
      10000))
      << "top " << w->frameGeometry().top() << ", left " << w->frameGeometry().left();
  EXPECT_TRUE(w->wmp->isVisible()) << "the design size shows the player";
}

}  // namespace
