#pragma once
// A sound server of the test's own: a private PulseAudio with one null sink,
// "tones", whose monitor a test may record, in a runtime folder of its own.
// It can be stalled (SIGSTOP), as a server that stops taking samples, and
// let go on again. Linux only; pulseaudio is one of the test tools.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "patience.h"
#include "qtpath.h"
#include "scratchfolder.h"

namespace suitetest {

class SoundServer {
 public:
  // Check started() before use: a server that did not come up has failed the test.
  SoundServer() {
    const QString runtime = qtPath(dir_.path()) + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env_.insert(QStringLiteral("HOME"), qtPath(dir_.path()));
    server_.setProcessEnvironment(env_);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("--load=module-null-sink sink_name=tones"),
         QStringLiteral("--load=module-native-protocol-unix")});
    EXPECT_TRUE(server_.waitForStarted()) << "pulseaudio is part of the test tools";
    const QString socket = runtime + QStringLiteral("/pulse/native");
    started_ = server_.state() == QProcess::Running &&
               QTest::qWaitFor([&] { return QFile::exists(socket); }, patienceMs);
    EXPECT_TRUE(started_) << "the sound server made no socket";
    address_ = QStringLiteral("unix:") + socket;
  }
  ~SoundServer() {
    proceed();
    server_.kill();
    server_.waitForFinished();
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  bool started() const { return started_; }
  // What PULSE_SERVER names for a client of this server.
  const QString& address() const { return address_; }
  // The server's own environment, for its tools (parec, pactl).
  const QProcessEnvironment& environment() const { return env_; }

  // Stops taking samples, and takes them again.
  bool stall() { return signal(SIGSTOP); }
  bool proceed() { return signal(SIGCONT); }

 private:
  bool signal(int s) {
    return server_.state() == QProcess::Running && ::kill(static_cast<pid_t>(server_.processId()), s) == 0;
  }

  // A socket path may hold 108 bytes: kept short wherever the checkout lies.
  ScratchFolder dir_{"sound", ScratchFolder::Place::ShortPath};
  QProcessEnvironment env_;
  QProcess server_;
  QString address_;
  bool started_ = false;
};

}  // namespace suitetest
