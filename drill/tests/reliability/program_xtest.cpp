// The Keyloft program itself, copied into a folder whose name is not valid
// text (a Latin-1 name, as an old disc or archive gives it), started from a
// working folder that holds a lesson folder of its own. It must find the tt
// folder beside itself: its window's caption comes from that Title1.txt,
// never from the working folder's, and no box says a file is missing.
// Runs under Xvfb, where the windows can be seen by name.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>

#include "lessonfolder.h"
#include "programcopy.h"

namespace {

namespace fs = std::filesystem;

void lessonFolder(const fs::path& root, const std::string& title) {
  suitetest::LessonFiles({.title = title + "\r\n",
                          .guides = "",
                          .lesson = "asdf\r\n",
                          .flash = "1\r\n2\r\n3\r\n4\r\n5\r\n",
                          .ending = "a\r\nb\r\n"})
      .writeTo(root);
}

TEST(KeyloftProgram, FindsItsLessonBesideItselfInAFolderNamedWithoutValidText) {
  const suitetest::ProgramCopy folder;
  lessonFolder(folder.program(), "Beside The Program");
  fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
  lessonFolder(folder.working(), "Working Folder");

  QProcess keyloft;
  folder.start(keyloft, QStringLiteral("Keyloft"));
  ASSERT_TRUE(keyloft.waitForStarted());

  const QStringList outcomes = {QStringLiteral("Beside The Program"), QStringLiteral("Working Folder"),
                                QStringLiteral("prjKeyloft")};
  QString seen;
  const bool decided = QTest::qWaitFor(
      [&] {
        for (const QString& o : outcomes)
          if (suitetest::windowNamed(o)) seen = o;
        return !seen.isEmpty() || keyloft.state() == QProcess::NotRunning;
      },
      30000);
  EXPECT_TRUE(decided) << "no window and no box appeared";
  keyloft.kill();
  keyloft.waitForFinished();
  EXPECT_EQ(seen.toStdString(), "Beside The Program");
}

}  // namespace
