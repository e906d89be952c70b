/*
 * Passes the current X display to the Xlib side, or returns false without one.
 */
#include "keyrepeat.h"

#include "xdisplay.h"

namespace keyrepeat {

bool makeDetectable() {
  void* d = xdisplay::current();
  return d && x11::setDetectable(d);
}

}  // namespace keyrepeat
