#include "windowframe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace windowframe {

QMargins of(const QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (!handle || !handle->handle()) return {};  // not made yet: no frame either
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      return x11::margins(x11->display(), static_cast<unsigned long>(handle->winId()));
  }
  return handle->frameMargins();
}

}  // namespace windowframe
