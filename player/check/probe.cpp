/*
 * Opens a media file in a QMediaPlayer and waits in a local event loop, so that the player's
 * signals become one plain return value. A status change, an error or the timeout ends the wait
 * through finish(). checkProbingMedia() creates the application object and passes probeMedia() to
 * the folder check as its probe.
 */
#include "probe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include "file.h"

#include "contentcheck.h"

namespace chapterview {

std::optional<std::string> probeMedia(const std::string& path, int timeoutMs) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  QString local = QFile::decodeName(bytes);
  // Lives until the function returns, since local may name the file by way of this open handle.
  files::File open;
  if (QFile::encodeName(local) != bytes) {
    // As the player does: a name Qt cannot spell is reached through a name
    // of the open file, which is plain text.
    std::error_code ec;
    open = files::File::open(path, files::File::Mode::Read, ec);
    if (open && !open.reopenName().empty()) local = QString::fromStdString(open.reopenName());
  }

  QMediaPlayer player;
  QEventLoop loop;
  std::string failure;
  bool answered = false;
  // An empty reason is a file that plays.
  auto finish = [&](std::string why) {
    // The first answer stands; later signals, such as those from clearing the source, must not
    // replace it.
    if (answered) return;
    answered = true;
    failure = std::move(why);
    loop.quit();
  };
  QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::InvalidMedia) {
      finish("the file is not media the player knows");
    } else if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) {
      if (player.hasVideo() || player.hasAudio())
        finish({});
      else
        finish("the file holds neither a picture nor a sound the player can decode");
    }
  });
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop,
                   [&](QMediaPlayer::Error, const QString& text) {
                     finish(text.isEmpty() ? std::string("the player reports an error") : text.toStdString());
                   });
  QTimer::singleShot(timeoutMs, &loop, [&] {
    finish("no answer from the media backend within " + std::to_string(timeoutMs / 1000) + " s");
  });
  player.setSource(QUrl::fromLocalFile(local));
  // setSource() may already have brought an answer. A quit() before exec() has no effect, and
  // finish() ignores the timeout once answered, so entering the loop then would wait forever.
  if (!answered) loop.exec();
  player.setSource(QUrl());
  if (failure.empty()) return std::nullopt;
  return failure;
}

std::optional<std::vector<check::Finding>> checkProbingMedia(int argc, char** argv,
                                                             const std::string& folder) {
  // No window and no sound device are needed to open a file.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QCoreApplication app(argc, argv);
  return checkContentFolder(folder, [](const std::string& path) { return probeMedia(path); });
}

}  // namespace chapterview
