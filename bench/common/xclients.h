#pragma once
// What the benchmarks that watch programs' windows on an X server share:
// a monotonic clock, whose window is whose, and closing a window as a
// window manager would. Xlib only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>
#include <time.h>

#include <optional>

namespace bench {

inline double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The process that says it owns the window (_NET_WM_PID), if it says.
inline std::optional<pid_t> windowPid(Display* dpy, Window w) {
  static const Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<pid_t> pid;
  if (XGetWindowProperty(dpy, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1)
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// Windows come and go under the benchmark: errors about gone ones are no news.
inline int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// The window manager's delete request, as its close button sends it.
inline void closeWindow(Display* dpy, Window w) {
  static const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  static const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(deleteWindow);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &ev);
  XFlush(dpy);
}

}  // namespace bench
