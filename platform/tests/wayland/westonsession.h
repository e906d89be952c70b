#pragma once
// A Wayland desktop session for tests: weston with Xwayland, on a private
// socket and runtime folder, ended with everything it started. Weston runs on
// its X11 backend, as a window of the test's own X server (Xvfb): unlike its
// headless backend this gives the session a seat, so the compositor hands the
// keyboard focus to a new window as a desktop does, and the Xwayland server
// takes pointer and key events through XTest.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "scratchfolder.h"

namespace suitetest {

// The keyboard layout the compositor gives its seat, as a desktop's settings do.
struct KeyboardLayout {
  QString layout = QStringLiteral("us"), variant, options;
};

class WestonSession {
 public:
  explicit WestonSession(const KeyboardLayout& keyboard = {});
  ~WestonSession();
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;

  // Empty once the session runs; otherwise why it does not, with weston's log.
  const QString& failure() const { return failure_; }
  // The Xwayland display (":N") and the Wayland socket's name.
  const QString& xDisplay() const { return xDisplay_; }
  const QString& waylandDisplay() const { return socket_; }

  // A program's environment in this session as a desktop sets it: Wayland and
  // X displays, the session type, the session's runtime folder, and no
  // platform chosen.
  QProcessEnvironment environment() const;

 private:
  ScratchFolder runtime_{"weston-session", ScratchFolder::Place::ShortPath};
  QString runtimePath_;
  QProcess weston_;
  QString socket_, xDisplay_, failure_, log_;
};

}  // namespace suitetest
