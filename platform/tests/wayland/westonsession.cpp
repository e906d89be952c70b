#include "westonsession.h"

#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace suitetest {

WestonSession::WestonSession(const KeyboardLayout& keyboard)
    : socket_(QStringLiteral("wayland-test-%1").arg(getpid())) {
  runtimePath_ = QFile::decodeName(runtime_.path().c_str());
  if (runtime_.path().empty()) {
    failure_ = QStringLiteral("no runtime folder");
    return;
  }
  const QString config = runtimePath_ + QStringLiteral("/weston.ini");
  QFile ini(config);
  if (!ini.open(QIODevice::WriteOnly) ||
      ini.write(QStringLiteral("[keyboard]\nkeymap_layout=%1\nkeymap_variant=%2\nkeymap_options=%3\n")
                    .arg(keyboard.layout, keyboard.variant, keyboard.options)
                    .toUtf8()) < 0) {
    failure_ = QStringLiteral("cannot write ") + config;
    return;
  }
  ini.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath_);
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  weston_.setProcessEnvironment(env);
  weston_.setProcessChannelMode(QProcess::MergedChannels);
  // A process group of its own, so that what weston starts goes with it.
  weston_.setChildProcessModifier([] { setsid(); });
  weston_.start(QStringLiteral("weston"),
                {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                 QStringLiteral("--xwayland"), QStringLiteral("--socket=") + socket_,
                 QStringLiteral("--idle-time=0"), QStringLiteral("--config=") + config});
  if (!weston_.waitForStarted()) {
    failure_ = QStringLiteral("weston did not start: ") + weston_.errorString();
    return;
  }
  // Weston names the X display it listens on for Xwayland, which it starts
  // at the first X client.
  static const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
  QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired() && weston_.state() == QProcess::Running) {
    weston_.waitForReadyRead(200);
    log_ += QString::fromLocal8Bit(weston_.readAll());
    const QRegularExpressionMatch m = listening.match(log_);
    if (m.hasMatch()) {
      xDisplay_ = m.captured(1);
      return;
    }
  }
  failure_ = QStringLiteral("weston gave no X display:\n") + log_;
}

WestonSession::~WestonSession() {
  if (weston_.state() == QProcess::NotRunning) return;
  const pid_t group = static_cast<pid_t>(weston_.processId());
  // Weston ends its clients and Xwayland, and removes the X display's lock
  // and socket; what is left of its group after that is ended here.
  ::kill(group, SIGTERM);
  if (!weston_.waitForFinished(15000)) ::kill(group, SIGKILL);
  weston_.waitForFinished(5000);
  ::kill(-group, SIGKILL);
  if (xDisplay_.isEmpty()) return;
  // Left behind only when weston could not end in order; the lock names its
  // owner, so another server's display is never touched.
  const QString n = xDisplay_.mid(1);
  QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(n));
  if (lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == group) {
    lock.remove();
    QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
  }
}

QProcessEnvironment WestonSession::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
  env.insert(QStringLiteral("DISPLAY"), xDisplay_);
  env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath_);
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("XAUTHORITY"));
  return env;
}

}  // namespace suitetest
