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

// Makes `name` in the fixture folder with ffmpeg, from a test picture and a
// tone of `seconds`; the extension picks the codecs a file of that kind has.
inline QString clip(const QString& name, int seconds = 1) {
  const QString path = fixtures() + QLatin1Char('/') + name;
  if (QFile::exists(path)) return path;
  const QString ext = name.section(QLatin1Char('.'), -1);
  const QString len = QString::number(seconds);
  const QStringList video = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=160x120:rate=25:duration=") + len};
  const QStringList audio = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + len};
  QString codecs;
  if (ext == u"avi") codecs = QStringLiteral("-c:v mpeg4 -c:a libmp3lame");
  if (ext == u"wmv") codecs = QStringLiteral("-c:v wmv2 -c:a wmav2 -f asf");
  if (ext == u"mov" || ext == u"mp4") codecs = QStringLiteral("-c:v libx264 -pix_fmt yuv420p -c:a aac");
  if (ext == u"mpg" || ext == u"mpeg") codecs = QStringLiteral("-c:v mpeg1video -c:a mp2 -f mpeg");
  // A video CD track: an MPEG-1 program stream under another name.
  if (ext == u"dat") codecs = QStringLiteral("-target ntsc-vcd -f vcd");
  if (ext == u"wav") codecs = QStringLiteral("-c:a pcm_s16le");
  if (ext == u"mp3") codecs = QStringLiteral("-c:a libmp3lame");
  if (ext == u"wma") codecs = QStringLiteral("-c:a wmav2 -f asf");
  const bool audioOnly = ext == u"wav" || ext == u"mp3" || ext == u"wma";
  QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
  if (!audioOnly) args += video;
  args += audio;
  args += codecs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  args += path;
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), args);
  const bool ran = ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
  EXPECT_TRUE(ran) << "ffmpeg could not make " << name.toStdString() << ": "
                   << ffmpeg.readAllStandardError().toStdString();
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
