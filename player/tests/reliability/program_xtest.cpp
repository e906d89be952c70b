// The Chapterview program itself, copied with its content into a folder
// whose name is not valid text (a Latin-1 name, as an old disc or archive
// gives it), started from a working folder that holds other content. It must
// read the content beside itself: its window opens with no start-up failure.
// Runs under Xvfb, where the windows can be seen by name.
#include <gtest/gtest.h>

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
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool windowNamed(const QString& name) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$')});
  xdotool.waitForFinished(10000);
  return !xdotool.readAllStandardOutput().trimmed().isEmpty();
}

TEST(ChapterviewProgram, ReadsItsContentBesideItselfInAFolderNamedWithoutValidText) {
  QTemporaryDir dir, runtime;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const fs::path base = QFile::encodeName(dir.path()).toStdString();
  const fs::path program = base / "\xC9l\xE8ve";  // "Élève" in Latin-1 bytes
  write(program / "readMe1st.txt", "Welcome.\r\n");
  write(program / "Chapter" / "Desc_x.txt", "x");
  fs::copy_file(CHAPTERVIEW_PROGRAM, program / "Chapterview");
  fs::create_directories(base / "work");

  QProcess chapterview;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("BASE"), dir.path());
  chapterview.setProcessEnvironment(env);
  chapterview.setWorkingDirectory(dir.path() + QStringLiteral("/work"));
  // QProcess takes a program name as text, which cannot hold the folder's
  // bytes; the shell's printf can.
  chapterview.start(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), QStringLiteral("exec \"$BASE/$(printf '\\311l\\350ve')/Chapterview\"")});
  ASSERT_TRUE(chapterview.waitForStarted());

  // The failure box comes before the window is shown; the window alone means a clean start.
  const QString window = QStringLiteral("Tellmar Trainer V1.x"),
                failure = QStringLiteral("TellmarTrainer V2.x");
  QString seen;
  const bool decided = QTest::qWaitFor(
      [&] {
        if (windowNamed(failure))
          seen = failure;
        else if (windowNamed(window))
          seen = window;
        return !seen.isEmpty() || chapterview.state() == QProcess::NotRunning;
      },
      30000);
  chapterview.kill();
  chapterview.waitForFinished();
  EXPECT_TRUE(decided) << "no window and no box appeared";
  EXPECT_EQ(seen.toStdString(), window.toStdString())
      << "start-up failed: the content beside the program was not found";
}

}  // namespace
