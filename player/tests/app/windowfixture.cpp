/*
 * Writes course folders to disk and records what is handed to xdg-open. Folder contents go through
 * one path: clips are synthesised in memory, and every file is written by its raw byte name once
 * its parent folders exist. The opener is a shell script that shares no memory with the test. The
 * two communicate through files beside the script: "opened" carries URLs out and the presence of
 * "fails" carries the wanted outcome in.
 */
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <filesystem>

#include "patience.h"

QByteArray wavClip(int seconds) {
  const quint32 rate = 8000, samples = rate * static_cast<quint32>(seconds), dataBytes = samples * 2;
  QByteArray out;
  auto u32 = [&out](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&out](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out += "RIFF";
  // Counts all that follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the data
  // header, then the samples. One second gives 16000 data bytes, so 16036.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (quint32 i = 0; i < samples; ++i)
    u16(static_cast<quint16>(static_cast<qint16>(8000 * std::sin(2 * M_PI * 440.0 * i / rate))));
  return out;
}

ContentFolder::ContentFolder() = default;

QString ContentFolder::path(const QString& rel) const {
  const QString root = QFile::decodeName(dir_.path().c_str());
  return rel.isEmpty() ? root : root + u'/' + rel;
}

QByteArray ContentFolder::native(const QByteArray& rel) const {
  return QByteArray::fromStdString(dir_.path().native()) + '/' + rel;
}

// Through the bytes: QDir would spell a name that is not text differently.
void ContentFolder::folder(const QByteArray& rel) {
  std::filesystem::create_directories(native(rel).toStdString());
}

void ContentFolder::file(const QByteArray& rel, const QByteArray& bytes) {
  // fopen makes no folders, so the parent comes first; a name without a slash goes straight into
  // the root.
  if (int slash = rel.lastIndexOf('/'); slash > 0) folder(rel.left(slash));
  FILE* f = std::fopen(native(rel).constData(), "wb");
  if (!f) return;
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
  std::fclose(f);
}

void ContentFolder::standard() {
  file("readMe1st.txt", "Welcome to the course.\r\nPick a chapter, then a clip.\r\n");
  clip("Alpha/one.wav");
  clip("Alpha/two.wav");
  clip("Alpha/three.wav");
  file("Alpha/Desc_one.txt", "About one.\r\nSecond line \x93quoted\x94.");
  file("Alpha/Desc_three.txt", "About three.");
  file("Alpha/notes.txt", "not media");
  clip("Beta/four.wav");
  file("Beta/Desc_four.txt", "About four.");
  folder("Empty");
}

UrlCatcher::UrlCatcher() : path_(qgetenv("PATH")) {
  const std::filesystem::path script = dir_ / "xdg-open";
  // The URL is logged before "fails" is checked, so a refused opening still shows up in opened().
  suitetest::writeFile(
      script,
      "#!/bin/sh\n"
      "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n"
      "[ -e \"$(dirname \"$0\")/fails\" ] && { echo \"xdg-open: no method available\" >&2; exit 3; }\n"
      "exit 0\n");
  // Without the execute bit the PATH search would not run the script.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  qputenv("PATH", QByteArray::fromStdString(dir_.path().native()) + ':' + path_);
}

// Runs before dir_ is destroyed, so PATH stops naming the folder first.
UrlCatcher::~UrlCatcher() {
  qputenv("PATH", path_);
}

QList<QUrl> UrlCatcher::opened() const {
  QList<QUrl> out;
  QFile f(QString::fromStdString((dir_ / "opened").native()));
  // Until the script has first run there is no "opened" file, which counts as no URLs.
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.isEmpty()) out << QUrl::fromEncoded(line);
  return out;
}

bool UrlCatcher::waitOpened(int n) const {
  return QTest::qWaitFor([&] { return opened().size() >= n; }, suitetest::patienceMs);
}

void UrlCatcher::fails(bool on) {
  if (on)
    suitetest::writeFile(dir_ / "fails", "");
  else
    std::filesystem::remove(dir_ / "fails");
}
