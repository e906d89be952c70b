#pragma once
// For tests that start a program file itself on the X server under test, from
// a folder whose name is not valid text (a Latin-1 name, as an old disc or
// archive gives it), and watch for its windows by caption.
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <filesystem>

#include "scratchfolder.h"

namespace suitetest {

// Whether a visible window has exactly this caption.
inline bool windowNamed(const QString& name) {
  QProcess xdotool;
  // xdotool matches names in the locale's character set: a machine without
  // a UTF-8 locale set would never match a name that is not ASCII.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  xdotool.setProcessEnvironment(env);
  xdotool.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$')});
  xdotool.waitForFinished(10000);
  return !xdotool.readAllStandardOutput().trimmed().isEmpty();
}

// A scratch base folder holding program() and an empty working(), both gone
// with this (the copy of the program and its byte-named folder included), and
// a private runtime folder for the program's session.
class ProgramCopy {
 public:
  ProgramCopy() : dir_("program"), runtime_("runtime", ScratchFolder::Place::ShortPath) {
    chmod(runtime_.path().c_str(), S_IRWXU);
    std::filesystem::create_directories(working());
  }

  std::filesystem::path base() const { return dir_.path(); }
  // "Élève" in Latin-1 bytes: where the program file and what it reads go.
  std::filesystem::path program() const { return base() / "\xC9l\xE8ve"; }
  std::filesystem::path working() const { return base() / "work"; }
  // The runtime folder the program is started with, where its lock lies.
  const std::filesystem::path& runtime() const { return runtime_.path(); }

  // Starts program()/exe from working() on the X server under test.
  void start(QProcess& process, const QString& exe, const QProcessEnvironment& extra = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As a desktop session starts it: with a UTF-8 locale (a bare machine has
    // none, and Qt then writes non-ASCII titles into the X name as bytes).
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(extra);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QFile::decodeName(runtime_.path().c_str()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("BASE"), QFile::decodeName(base().c_str()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFile::decodeName(working().c_str()));
    // QProcess takes a program name as text, which cannot hold the folder's
    // bytes; the shell's printf can.
    process.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$BASE/$(printf '\\311l\\350ve')/%1\"").arg(exe)});
  }

 private:
  ScratchFolder dir_, runtime_;
};

}  // namespace suitetest
