#include "capslock.h"

#include <QGuiApplication>

namespace capslock {
namespace {

// The X connection Qt's xcb platform holds, or nothing on any other platform.
void* xDisplay() {
  auto* app = qGuiApp;
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

}  // namespace

bool isOn() {
  void* d = xDisplay();
  return d && x11::lockOn(d);
}

bool isHeldDown() {
  void* d = xDisplay();
  return d && x11::lockKeyDown(d);
}

void releaseIfToggled() {
  void* d = xDisplay();
  if (d && x11::lockOn(d) && !x11::lockKeyDown(d)) x11::unlock(d);
}

void clearToggle() {
  if (void* d = xDisplay()) x11::unlock(d);
}

}  // namespace capslock
