// The Keyloft program itself, copied into a folder whose name is not valid
// text (a Latin-1 name, as an old disc or archive gives it), started from a
// working folder that holds a lesson folder of its own. It must find the tt
// folder beside itself: its window's caption comes from that Title1.txt,
// never from the working folder's, and no box says a file is missing.
// Runs under Xvfb, where the windows can be seen by name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void lessonFolder(const fs::path& root, const std::string& title) {
  fs::create_directories(root / "tt");
  write(root / "tt" / "Title1.txt", title + "\r\n");
  write(root / "tt" / "guideX1.txt", "");
  write(root / "tt" / "ex.txt", "asdf\r\n");
  write(root / "tt" / "Flash.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  write(root / "tt" / "EndingFlash.txt", "a\r\nb\r\n");
}

bool windowNamed(const QString& name) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$')});
  xdotool.waitForFinished(10000);
  return !xdotool.readAllStandardOutput().trimmed().isEmpty();
}

TEST(KeyloftProgram, FindsItsLessonBesideItselfInAFolderNamedWithoutValidText) {
  QTemporaryDir dir, runtime;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const fs::path base = QFile::encodeName(dir.path()).toStdString();
  const fs::path program = base / "\xC9l\xE8ve";  // "Élève" in Latin-1 bytes
  lessonFolder(program, "Beside The Program");
  fs::copy_file(KEYLOFT_PROGRAM, program / "Keyloft");
  const fs::path working = base / "work";
  lessonFolder(working, "Working Folder");

  QProcess keyloft;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("BASE"), dir.path());
  keyloft.setProcessEnvironment(env);
  keyloft.setWorkingDirectory(dir.path() + QStringLiteral("/work"));
  // QProcess takes a program name as text, which cannot hold the folder's
  // bytes; the shell's printf can.
  keyloft.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$BASE/$(printf '\\311l\\350ve')/Keyloft\"")});
  ASSERT_TRUE(keyloft.waitForStarted());

  const QStringList outcomes = {QStringLiteral("Beside The Program"), QStringLiteral("Working Folder"),
                                QStringLiteral("prjKeyloft")};
  QString seen;
  const bool decided = QTest::qWaitFor(
      [&] {
        for (const QString& o : outcomes)
          if (windowNamed(o)) seen = o;
        return !seen.isEmpty() || keyloft.state() == QProcess::NotRunning;
      },
      30000);
  EXPECT_TRUE(decided) << "no window and no box appeared";
  keyloft.kill();
  keyloft.waitForFinished();
  EXPECT_EQ(seen.toStdString(), "Beside The Program");
}

}  // namespace
