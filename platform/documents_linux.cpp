#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "documents.h"

namespace documents {

namespace {

// xdg-open may run the viewer in the foreground and end with it: an ending
// that late is the viewer closing, not the document failing to open.
constexpr qint64 kGaveUpWithinMs = 15000;

}  // namespace

// Through xdg-open rather than QDesktopServices, which starts it detached
// and so cannot tell that no program opened the document.
void open(const std::string& path, QObject* context, std::function<void()> cannotOpen) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  const QString text = QFile::decodeName(bytes);
  const QUrl url = QFile::encodeName(text) == bytes
                       ? QUrl::fromLocalFile(text)
                       : QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
  // Ended with the context; a viewer xdg-open runs is its own child and
  // stays open.
  auto* opener = new QProcess(context);
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({QString::fromUtf8(url.toEncoded())});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  auto fail = [context, cannotOpen = std::move(cannotOpen)] {
    if (cannotOpen) QMetaObject::invokeMethod(context, cannotOpen, Qt::QueuedConnection);
  };
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, fail](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    fail();
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, fail, since](int code, QProcess::ExitStatus st) {
                     if ((st != QProcess::NormalExit || code != 0) && since->elapsed() < kGaveUpWithinMs)
                       fail();
                     opener->deleteLater();
                   });
  opener->start();
}

}  // namespace documents
