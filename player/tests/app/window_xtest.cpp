// The outer heights as the X server has them. Xvfb runs no window manager,
// so the window has no frame there: the outer height is the height of the
// window itself, menu bar included, and that is what the server must report.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "playerwindow.h"
#include "playerwindowtest.h"
#include "xgeometry.h"

using OuterHeights = PlayerWindowTest;

TEST_F(OuterHeights, AsTheServerReportsThem) {
  startOn(content.path());
  const unsigned long id = w->winId();
  auto serverHas = [&](int height, int top) {
    return QTest::qWaitFor(
        [&] {
          ServerGeometry g = serverGeometry(id);
          return g.height == height && (top == INT_MIN || g.y == top);
        },
        10000);
  };
  EXPECT_TRUE(serverHas(338, INT_MIN)) << "collapsed: " << serverGeometry(id).height;
  EXPECT_EQ(serverGeometry(id).width, 545);

  w->move(50, 60);
  chooseChapterByKeys(*w, QStringLiteral("Alpha"));
  QTest::mouseClick(w->lstMedia->viewport(), Qt::LeftButton, {},
                    w->lstMedia->visualItemRect(w->lstMedia->item(0)).center());
  const int screenHeight = w->screen()->geometry().height();
  const float top = (static_cast<float>(screenHeight) * 15 - 9825) / 2;
  ASSERT_TRUE(w->lastTop());
  EXPECT_EQ(*w->lastTop(), top);
  EXPECT_TRUE(serverHas(655, static_cast<int>(std::lround(top / 15))))
      << "expanded: " << serverGeometry(id).height << " at " << serverGeometry(id).y;
  EXPECT_EQ(serverGeometry(id).x, 50);

  QTest::keyClick(w->cboChapter, w->cboChapter->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_TRUE(serverHas(338, static_cast<int>(std::lround(top / 15)))) << "collapsed again, top kept";
}
