/*
 * Prefers the X server's answer to Qt's wherever there is an X connection.
 */
#include "windowframe.h"

#include <QWidget>
#include <QWindow>

#include "xdisplay.h"

namespace windowframe {

QMargins of(const QWidget& window) {
  QWindow* handle = window.windowHandle();
  // Checked first because winId() would create a missing native window.
  if (!handle || !handle->handle()) return {};  // not made yet: no frame either
  if (void* display = xdisplay::current())
    return x11::margins(display, static_cast<unsigned long>(handle->winId()));
  return handle->frameMargins();
}

}  // namespace windowframe
