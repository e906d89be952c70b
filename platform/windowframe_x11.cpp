// Qt's headers before X11's, whose macros would break them.
#include "windowframe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace windowframe::x11 {

namespace {

// The extents the window manager declares (left, right, top, bottom): they
// change with the frame itself, whereas the frame window and the window
// inside it are resized one after the other, and in between their sizes
// give no frame at all.
bool declared(Display* d, Window window, QMargins& out) {
  // Asked for once: frames are read on every move and resize.
  static const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  const bool ok = type == XA_CARDINAL && format == 32 && count == 4 && data;
  if (ok) {
    const long* v = reinterpret_cast<const long*>(data);  // format 32 comes as longs
    out = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                   static_cast<int>(v[3]));
  }
  if (data) XFree(data);
  return ok;
}

}  // namespace

QMargins margins(void* display, unsigned long window) {
  Display* d = static_cast<Display*>(display);
  if (QMargins m; declared(d, window, m)) return m;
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
