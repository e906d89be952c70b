#pragma once
// The test's own connection to an X server, here the Xwayland of a Wayland
// session: windows as the server holds them, their pixels, the keyboard's
// lock state, and the requests other clients make. X11's headers stay in
// xview.cpp: their macros clash with Qt's and GoogleTest's names.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xview {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// WM_NORMAL_HINTS: where and how large the client asked its window to be.
struct SizeHints {
  bool position = false;  // a position was asked for, by the user or the program
  int x = 0, y = 0, width = 0, height = 0;
  // Static: x, y place the window itself, inside a frame the client knows;
  // otherwise they place the frame's corner.
  bool staticGravity = false;
  bool minSize = false, maxSize = false;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Server {
 public:
  explicit Server(const std::string& display);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool connected() const { return display_ != nullptr; }
  int screenWidth() const;
  int screenHeight() const;
  uint32_t atom(const char* name) const;

  // The viewable windows whose _NET_WM_PID is pid: top-level ones and those a
  // window manager has put in a frame.
  std::vector<unsigned long> windowsOf(long pid) const;
  std::string name(unsigned long window) const;
  // In root coordinates: the window itself, and the frame the window manager
  // put around it (the window itself where it has none).
  Rect geometry(unsigned long window) const;
  Rect outer(unsigned long window) const;
  SizeHints sizeHints(unsigned long window) const;
  Rgb pixel(unsigned long window, int x, int y) const;
  unsigned long inputFocus() const;

  bool capsLockOn() const;

 private:
  void* display_ = nullptr;
};

// What clients ask of a window manager from now on, recorded as the requests
// reach the server. The window manager may rewrite a window's state and place
// the window where it likes; the request stays.
class WindowRequests {
 public:
  explicit WindowRequests(const std::string& display);
  ~WindowRequests();
  WindowRequests(const WindowRequests&) = delete;
  WindowRequests& operator=(const WindowRequests&) = delete;

  bool recording() const;
  // Every _NET_WM_STATE atom asked for the window: set in the property, or
  // added through a message to the window manager.
  std::vector<uint32_t> statesAskedFor(unsigned long window) const;
  // Every WM_NORMAL_HINTS the window was given, oldest first.
  std::vector<SizeHints> sizeHintsAskedFor(unsigned long window) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace xview
