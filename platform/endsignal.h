#pragma once
// The desktop ends a program at log-out or shut-down with SIGTERM (SIGHUP
// when its terminal goes, SIGINT for Ctrl+C), and would kill it on the spot.
// Here the signal becomes a call on the event loop, so the program closes its
// window as the student would and keeps what it keeps. On Windows the end of
// the session (WM_ENDSESSION) runs it, before the system ends the process.
#include <functional>

class QObject;

namespace endsignal {

// From now on, each of these signals runs `onEnd` on `context`'s thread.
// Returns false when the signals could not be caught (they then end the
// program as before).
bool install(QObject* context, std::function<void()> onEnd);

}  // namespace endsignal
