/*
 * Turns three signals into a call on the event loop: the handler writes a byte to a pipe, and a
 * notifier on its read end runs onEnd. The notifier is in place before the handlers are installed.
 */
#include "endsignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace endsignal {

namespace {

int wakeFds[2] = {-1, -1};

// Only what is safe in a signal handler: one byte down a pipe.
void onSignal(int) {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &b, 1);
}

}  // namespace

bool install(QObject* context, std::function<void()> onEnd) {
  if (wakeFds[0] < 0 && ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [onEnd = std::move(onEnd)] {
    char buf[64];
    // Emptied first, so signals that arrived together make one call; the non-blocking read ends
    // the loop.
    while (::read(wakeFds[0], buf, sizeof buf) > 0) {
    }
    onEnd();
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  bool ok = true;
  // sigaction stands before "&& ok" so that one failure does not skip the remaining signals.
  for (int s : {SIGTERM, SIGHUP, SIGINT}) ok = ::sigaction(s, &sa, nullptr) == 0 && ok;
  return ok;
}

}  // namespace endsignal
