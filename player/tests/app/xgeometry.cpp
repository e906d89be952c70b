/*
 * Reads a window's size and root position from the X server, all zeros without a display.
 */
#include "xgeometry.h"

#include <X11/Xlib.h>

ServerGeometry serverGeometry(unsigned long window) {
  ServerGeometry g;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return g;
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(d, window, &root, &x, &y, &w, &h, &border, &depth)) {
    // XGetGeometry's x and y are relative to the parent, possibly a frame.
    XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
    g = {x, y, static_cast<int>(w), static_cast<int>(h)};
  }
  XCloseDisplay(d);
  return g;
}
