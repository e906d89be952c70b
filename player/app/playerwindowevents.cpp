// Keys and mouse presses mapped to what they mean in the window: the
// player's keys from anywhere but the description box, the list's first
// arrow key and its clicks.
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "medialistmodel.h"
#include "mediastrip.h"
#include "playerwindow.h"

namespace chapterview {

// With nothing selected, the first arrow key selects the entry under the
// cursor (the first one) rather than stepping past it: the list view puts
// its cursor on the first entry, unselected, when it gets the focus.
bool PlayerWindow::eventFilter(QObject* watched, QEvent* e) {
  // A key the description box leaves (Esc) travels on to the window: not a
  // player key either, the focus being where the student types.
  if (e->type() == QEvent::KeyPress && (watched == lstMedia || watched == cboChapter || watched == this) &&
      !txtDescription->hasFocus()) {
    if (playerKeyFromWindow(static_cast<QKeyEvent*>(e))) return true;
  }
  if (watched == lstMedia && e->type() == QEvent::KeyPress && media_->rowCount() > 0 &&
      !lstMedia->selectionModel()->hasSelection()) {
    int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      const QModelIndex at = lstMedia->currentIndex().isValid() ? lstMedia->currentIndex() : media_->index(0);
      lstMedia->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  // A click below the entries keeps the item that plays selected; a click on
  // the selected entry picks it again.
  if (watched == lstMedia->viewport() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
    const QModelIndex at = lstMedia->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (!at.isValid()) return true;
    repick_ = e->type() == QEvent::MouseButtonPress && lstMedia->selectionModel()->isSelected(at);
  }
  return QMainWindow::eventFilter(watched, e);
}

// The player's keys wherever the focus is in the window; the lists keep
// their arrows (Up and Down pick), the rest of what they take stays theirs.
bool PlayerWindow::playerKeyFromWindow(QKeyEvent* k) {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (k->key() == Qt::Key_R) return watcher_->takeOffer();
  return wmp->hostKey(k);
}

}  // namespace chapterview
