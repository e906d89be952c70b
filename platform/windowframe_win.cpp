#include <QWidget>
#include <QWindow>

#include "windowframe.h"

namespace windowframe {

// Qt's figure is the system's own on Windows: it reads the frame of every
// window it places.
QMargins of(const QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (!handle || !handle->handle()) return {};  // not made yet: no frame either
  return handle->frameMargins();
}

}  // namespace windowframe
