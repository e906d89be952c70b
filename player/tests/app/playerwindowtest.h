#pragma once
// What the tests of the real window start from: the window on a standard
// content folder made by the test, with message boxes and the desktop's
// viewer answered, and the ways a user picks a chapter.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QTest>
#include <memory>

#include "patience.h"
#include "playerwindow.h"
#include "windowfixture.h"

using chapterview::PlayerWindow;

// Through the drop-down's own list, as a mouse user picks.
inline void pickChapterRow(PlayerWindow& w, int row) {
  w.cboChapter->showPopup();
  QAbstractItemView* view = w.cboChapter->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), suitetest::patienceMs));
  view->scrollTo(view->model()->index(row, 0));
  const QRect r = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_FALSE(view->isVisible());
}

// The media list as a user sees it: its entries' shown names and native
// names, the selected row (-1 for none), and a click on a row.
inline int mediaCount(const PlayerWindow& w) {
  return w.lstMedia->model()->rowCount();
}
inline QString mediaText(const PlayerWindow& w, int row) {
  return w.lstMedia->model()->index(row, 0).data().toString();
}
inline QByteArray mediaNative(const PlayerWindow& w, int row) {
  return w.lstMedia->model()->index(row, 0).data(Qt::UserRole).toByteArray();
}
inline int selectedMedia(const PlayerWindow& w) {
  const QModelIndexList s = w.lstMedia->selectionModel()->selectedIndexes();
  return s.isEmpty() ? -1 : s.first().row();
}
inline void clickMediaRow(PlayerWindow& w, int row) {
  const QModelIndex at = w.lstMedia->model()->index(row, 0);
  w.lstMedia->scrollTo(at);
  QTest::mouseClick(w.lstMedia->viewport(), Qt::LeftButton, {}, w.lstMedia->visualRect(at).center());
}

// Down the chapter box by keys until it shows `chapter`, as a keyboard user picks.
inline void chooseChapterByKeys(PlayerWindow& w, const QString& chapter) {
  w.cboChapter->setFocus();
  while (w.cboChapter->currentText() != chapter) QTest::keyClick(w.cboChapter, Qt::Key_Down);
}

class PlayerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { content.standard(); }

  void startOn(const QString& folder) {
    w = std::make_unique<PlayerWindow>(folder);
    w->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), suitetest::patienceMs));
  }

  int outerHeight() const { return w->frameGeometry().height(); }

  ContentFolder content;
  BoxCatcher boxes;
  UrlCatcher urls;
  std::unique_ptr<PlayerWindow> w;
};
