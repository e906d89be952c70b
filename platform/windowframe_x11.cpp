// Qt's headers before X11's, whose macros would break them.
#include "windowframe.h"

#include <X11/Xlib.h>

namespace windowframe::x11 {

QMargins margins(void* display, unsigned long window) {
  Display* d = static_cast<Display*>(display);
  // The frame is the window's ancestor right below the root.
  Window frame = window, root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  for (Window w = window;; w = parent) {
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    frame = parent;
  }
  if (frame == window) return {};
  XWindowAttributes inner{}, outer{};
  int x = 0, y = 0;
  Window child = 0;
  if (!XGetWindowAttributes(d, window, &inner) || !XGetWindowAttributes(d, frame, &outer) ||
      !XTranslateCoordinates(d, window, frame, 0, 0, &x, &y, &child))
    return {};
  return {x, y, outer.width - inner.width - x, outer.height - inner.height - y};
}

}  // namespace windowframe::x11
