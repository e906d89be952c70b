/*
 * Sends key events over one X connection, opened on first use and shared by later calls.
 */
#include "xtestkeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace suitetest {

namespace {

Display* connection() {
  static Display* dpy = XOpenDisplay(nullptr);
  return dpy;
}

}  // namespace

bool xtestKey(int keycode, bool down) {
  Display* dpy = connection();
  if (!dpy) return false;
  XTestFakeKeyEvent(dpy, static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
  // XTestFakeKeyEvent only queues its request; this sends it and waits until the server has
  // processed it.
  XSync(dpy, False);
  return true;
}

bool xtestChord(const int* keycodes, int count) {
  for (int i = 0; i < count; ++i)
    if (!xtestKey(keycodes[i], true)) return false;
  for (int i = count - 1; i >= 0; --i) xtestKey(keycodes[i], false);
  return true;
}

}  // namespace suitetest
