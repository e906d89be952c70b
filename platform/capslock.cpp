/*
 * Fetches the current X display at each call and passes it to the Xlib side; without one the
 * queries answer false and the changes do nothing.
 */
#include "capslock.h"

#include "xdisplay.h"

namespace capslock {

bool isOn() {
  void* d = xdisplay::current();
  return d && x11::lockOn(d);
}

bool isHeldDown() {
  void* d = xdisplay::current();
  return d && x11::lockKeyDown(d);
}

void releaseIfToggled() {
  void* d = xdisplay::current();
  if (d && x11::lockOn(d) && !x11::lockKeyDown(d)) x11::unlock(d);
}

void clearToggle() {
  if (void* d = xdisplay::current()) x11::unlock(d);
}

}  // namespace capslock
