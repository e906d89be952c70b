// Vertical centring on a screen lower than the expanded window: run on an
// offscreen screen 600 pixels high whose windows have frames.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "playerwindow.h"
#include "playerwindowtest.h"

using Centring = PlayerWindowTest;

TEST_F(Centring, ExpandedWindowOnALowScreenGoesAboveItsTop) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().height(), 600) << "run with the 600-pixel screen";
  startOn(content.path());
  ASSERT_GT(w->frameGeometry().height(), w->height()) << "this screen draws frames";
  EXPECT_EQ(w->frameGeometry().height(), 338);

  w->move(100, 40);
  chooseChapterByKeys(*w, QStringLiteral("Alpha"));
  ASSERT_EQ(w->lstMedia->count(), 3);
  QTest::mouseClick(w->lstMedia->viewport(), Qt::LeftButton, {},
                    w->lstMedia->visualItemRect(w->lstMedia->item(1)).center());

  ASSERT_TRUE(w->lastTop());
  EXPECT_EQ(*w->lastTop(), -412.5f);  // (9000 - 9825) / 2, not clamped, half unit kept
  EXPECT_EQ(w->frameGeometry().height(), 655);
  EXPECT_EQ(w->frameGeometry().top(), -28);  // -27.5 pixels, rounded away from zero
  EXPECT_EQ(w->frameGeometry().left(), 100);
}
