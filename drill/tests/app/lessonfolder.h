#pragma once
// A lesson folder written by a test: tt/ with the five files, in a temporary
// folder that goes away with the object.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace keyloft::testing {

struct LessonFolder {
  // Rows of the lesson file, CR LF after each.
  explicit LessonFolder(const std::string& lessonText) {
    QDir(dir.path()).mkpath(QStringLiteral("tt"));
    std::string guides;
    for (int code = 0; code < 256; ++code) guides += "guide " + std::to_string(code) + "\r\n";
    write("Title1.txt", "Drill under test\r\n");
    write("guideX1.txt", guides);
    write("ex.txt", lessonText);
    write("Flash.txt", "flash zero\r\nflash one\r\nflash two\r\nflash three\r\nflash four\r\n");
    write("EndingFlash.txt", "ending zero\r\nending one\r\n");
  }
  void write(const char* name, const std::string& bytes) const {
    QFile f(dir.path() + QStringLiteral("/tt/") + QString::fromLatin1(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::filesystem::path path() const { return QFile::encodeName(dir.path()).toStdString(); }

  QTemporaryDir dir;
};

}  // namespace keyloft::testing
