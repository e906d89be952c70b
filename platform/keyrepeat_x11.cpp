#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "keyrepeat.h"

namespace keyrepeat::x11 {

bool setDetectable(void* display) {
  Bool supported = False;
  Display* dpy = static_cast<Display*>(display);
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  // In force before the next key event is read.
  XSync(dpy, False);
  return supported;
}

}  // namespace keyrepeat::x11
