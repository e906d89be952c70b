/*
 * Opens a local file through the desktop, choosing the form of its URL by a round trip: only a
 * name that decodes and encodes back to the same bytes goes as text.
 */
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "documents.h"

namespace documents {

void open(const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  const QString text = QFile::decodeName(bytes);
  QDesktopServices::openUrl(QFile::encodeName(text) == bytes
                                ? QUrl::fromLocalFile(text)
                                : QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
}

}  // namespace documents
