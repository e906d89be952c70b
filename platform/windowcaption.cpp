/*
 * Sets a title and, where it is empty, clears the native name, without forcing a native window
 * into being.
 */
#include "windowcaption.h"

#include <QWidget>

namespace windowcaption {

void set(QWidget& window, const QString& caption) {
  window.setWindowTitle(caption);
  reapply(window);
}

void reapply(QWidget& window) {
  if (!window.windowTitle().isEmpty() || window.internalWinId() == 0) return;
  clearNativeName(window);
}

}  // namespace windowcaption
