#pragma once
// What the media strip's tests share: waiting on the event loop, a line that
// says where the strip stands, short clips made once per name by ffmpeg, and
// the strip's controls and windows looked up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>

#include "clipmaker.h"
#include "mediastrip.h"
#include "patience.h"
#include "qtpath.h"
#include "scratchfolder.h"

namespace mediatest {

// Runs the event loop until `done` holds.
template <typename F>
inline bool eventually(F done) {
  return QTest::qWaitFor(done, suitetest::patienceMs);
}

inline std::string now(const MediaStrip& strip) {
  return "state " + std::to_string(strip.playState()) + ", status \"" + strip.statusText().toStdString() +
         "\", at " + std::to_string(strip.position()) + " s";
}

inline QString fixtures() {
  static const auto dir = std::make_unique<suitetest::ScratchFolder>("clips");
  return suitetest::qtPath(dir->path());
}

// Makes `name` in the fixture folder (testing/clipmaker.h), once.
inline QString clip(const QString& name, int seconds = 1) {
  const QString path = fixtures() + QLatin1Char('/') + name;
  if (QFile::exists(path)) return path;
  const QString failure = suitetest::makeClip(path, {.seconds = seconds});
  EXPECT_TRUE(failure.isEmpty()) << "ffmpeg could not make " << name.toStdString() << ": "
                                 << failure.toStdString();
  return path;
}

// Writes a fixture file of these bytes; its path.
inline QString writeFile(const QString& name, const QByteArray& bytes) {
  const QString path = fixtures() + QLatin1Char('/') + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

template <typename T>
inline T* control(const MediaStrip& strip, const char* name) {
  T* w = strip.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Any window besides the strip itself: a dialog the player raised.
inline QWidget* strayWindow(const MediaStrip& strip) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &strip && w->isVisible()) return w;
  return nullptr;
}

inline bool sawState(const QSignalSpy& spy, int state) {
  for (const auto& args : spy)
    if (args.at(0).toInt() == state) return true;
  return false;
}

}  // namespace mediatest
