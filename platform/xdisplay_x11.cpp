#include "xdisplay.h"

#include <QGuiApplication>

namespace xdisplay {

void* current() {
  auto* app = qGuiApp;
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

}  // namespace xdisplay
