#pragma once
// The one way tests and benchmarks have ffmpeg make a media clip: a picture
// from one of its test sources and a tone, in the codecs a file of that
// extension has, so a fixture of every listed kind plays as a real one would.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace suitetest {

struct Clip {
  int seconds = 1;
  QString picture = QStringLiteral("testsrc");  // an ffmpeg source: testsrc, color=c=0x0000ff …
  QString size = QStringLiteral("160x120");
  int rate = 25;
  bool sound = true;
  int sampleRate = 44100;
};

// ffmpeg's arguments for `path`; .wav, .mp3 and .wma hold sound alone.
inline QStringList clipArguments(const QString& path, const Clip& clip = {}) {
  const QString ext = path.section(QLatin1Char('.'), -1).toLower();
  const QString len = QString::number(clip.seconds);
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
  const bool soundOnly = ext == u"wav" || ext == u"mp3" || ext == u"wma";
  QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
  // A source with options of its own (color=c=…) takes ours after a colon.
  const QChar more = clip.picture.contains(QLatin1Char('=')) ? QLatin1Char(':') : QLatin1Char('=');
  if (!soundOnly)
    args += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             clip.picture + more +
                 QStringLiteral("size=%1:rate=%2:duration=%3").arg(clip.size).arg(clip.rate).arg(len)};
  if (clip.sound || soundOnly)
    args += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(clip.sampleRate).arg(len)};
  args += codecs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  args += path;
  return args;
}

// Makes the clip; what ffmpeg said when it could not, or nothing.
inline QString makeClip(const QString& path, const Clip& clip = {}) {
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), clipArguments(path, clip));
  if (ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0)
    return {};
  const QString said = QString::fromLocal8Bit(ffmpeg.readAllStandardError());
  return said.isEmpty() ? QStringLiteral("ffmpeg did not run") : said;
}

}  // namespace suitetest
