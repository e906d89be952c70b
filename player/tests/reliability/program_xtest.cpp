// The Chapterview program itself, copied with its content into a folder
// whose name is not valid text (a Latin-1 name, as an old disc or archive
// gives it), started from a working folder that holds other content. It must
// read the content beside itself: its window opens with no start-up failure.
// Runs under Xvfb, where the windows can be seen by name.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>

#include "programcopy.h"
#include "scratchfiles.h"

namespace {

namespace fs = std::filesystem;

TEST(ChapterviewProgram, ReadsItsContentBesideItselfInAFolderNamedWithoutValidText) {
  const suitetest::ProgramCopy folder;
  suitetest::writeFile(folder.program() / "readMe1st.txt", "Welcome.\r\n");
  suitetest::writeFile(folder.program() / "Chapter" / "Desc_x.txt", "x");
  fs::copy_file(CHAPTERVIEW_PROGRAM, folder.program() / "Chapterview");

  QProcess chapterview;
  folder.start(chapterview, QStringLiteral("Chapterview"));
  ASSERT_TRUE(chapterview.waitForStarted());

  // The failure box comes before the window is shown; the window alone means a clean start.
  const QString window = QStringLiteral("Tellmar Trainer V1.x"),
                failure = QStringLiteral("TellmarTrainer V2.x");
  QString seen;
  const bool decided = QTest::qWaitFor(
      [&] {
        if (suitetest::windowNamed(failure))
          seen = failure;
        else if (suitetest::windowNamed(window))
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

// Another client destroys the window (as `xdotool windowclose` does): the
// program ends rather than run on invisibly.
TEST(ChapterviewProgram, EndsWhenItsWindowIsDestroyedFromOutside) {
  const suitetest::ProgramCopy folder;
  suitetest::writeFile(folder.program() / "readMe1st.txt", "Welcome.\r\n");
  fs::copy_file(CHAPTERVIEW_PROGRAM, folder.program() / "Chapterview");
  QProcess chapterview;
  folder.start(chapterview, QStringLiteral("Chapterview"));
  ASSERT_TRUE(chapterview.waitForStarted());
  const QString window = QStringLiteral("Tellmar Trainer V1.x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return suitetest::windowNamed(window); }, 30000));
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--name"),
                     QStringLiteral("^Tellmar Trainer V1\\.x$"), QStringLiteral("windowclose")});
  EXPECT_TRUE(chapterview.waitForFinished(30000)) << "still running without its window";
  chapterview.kill();
  chapterview.waitForFinished();
}

// Log-out ends it (SIGTERM) as its close box does, which keeps the place in
// the item: a clean end, not death by the signal.
TEST(ChapterviewProgram, EndsAsByItsCloseBoxAtLogOut) {
  const suitetest::ProgramCopy folder;
  suitetest::writeFile(folder.program() / "readMe1st.txt", "Welcome.\r\n");
  fs::copy_file(CHAPTERVIEW_PROGRAM, folder.program() / "Chapterview");
  QProcess chapterview;
  folder.start(chapterview, QStringLiteral("Chapterview"));
  ASSERT_TRUE(chapterview.waitForStarted());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return suitetest::windowNamed(QStringLiteral("Tellmar Trainer V1.x")); }, 30000));
  chapterview.terminate();
  ASSERT_TRUE(chapterview.waitForFinished(30000));
  EXPECT_EQ(chapterview.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(chapterview.exitCode(), 0);
}

}  // namespace
