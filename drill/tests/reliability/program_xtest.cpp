// The Keyloft program itself, copied into a folder whose name is not valid
// text (a Latin-1 name, as an old disc or archive gives it), started from a
// working folder that holds a lesson folder of its own. It must find the tt
// folder beside itself: its window's caption comes from that Title1.txt,
// never from the working folder's, and no box says a file is missing.
// Runs under Xvfb, where the windows can be seen by name.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>

#include "lessonfolder.h"
#include "programcopy.h"
#include "soundserver.h"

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

// Titles the window system must be able to take: one of 16 MiB (which
// broke the X connection when sent whole) shows its first 255 characters,
// and one saved as UTF-8 shows as its author wrote it.
TEST(KeyloftProgram, LongAndUtf8TitlesReachTheTitleBar) {
  const struct {
    const char* name;
    std::string title;
    QString shown;
  } rows[] = {
      {"16 MiB", std::string(std::size_t{16} << 20, 'T'), QString(255, u'T')},
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln",
       QString::fromUtf8("Grüße aus Köln")},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const suitetest::ProgramCopy folder;
    lessonFolder(folder.program(), r.title);
    fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
    QProcess keyloft;
    folder.start(keyloft, QStringLiteral("Keyloft"));
    ASSERT_TRUE(keyloft.waitForStarted());
    const bool shown = QTest::qWaitFor(
        [&] { return suitetest::windowNamed(r.shown) || keyloft.state() == QProcess::NotRunning; }, 30000);
    EXPECT_TRUE(shown && keyloft.state() == QProcess::Running)
        << "exit " << keyloft.exitCode() << ": " << keyloft.readAllStandardError().toStdString();
    keyloft.kill();
    keyloft.waitForFinished();
  }
}

// A lock file that no live copy holds (empty, garbled, or another
// machine's) keeps no Keyloft out, and neither does a folder in its place.
TEST(KeyloftProgram, StartsOverADamagedLock) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
  } rows[] = {
      {"empty", [](const fs::path& lock) { suitetest::writeFile(lock, ""); }},
      {"garbled", [](const fs::path& lock) { suitetest::writeFile(lock, "\x01\x02garbage"); }},
      {"another machine's",
       [](const fs::path& lock) { suitetest::writeFile(lock, "1\nKeyloft\nfaraway\n"); }},
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock / "inside"); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const suitetest::ProgramCopy folder;
    lessonFolder(folder.program(), "Locked Out?");
    fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
    r.make(folder.runtime() / "Keyloft.lock");
    QProcess keyloft;
    folder.start(keyloft, QStringLiteral("Keyloft"));
    ASSERT_TRUE(keyloft.waitForStarted());
    const bool shown = QTest::qWaitFor(
        [&] {
          return suitetest::windowNamed(QStringLiteral("Locked Out?")) ||
                 keyloft.state() == QProcess::NotRunning;
        },
        30000);
    EXPECT_TRUE(shown && keyloft.state() == QProcess::Running) << "exit " << keyloft.exitCode();
    keyloft.kill();
    keyloft.waitForFinished();
  }
}

// Log-out (SIGTERM) while the box refusing a lesson is up, before the
// program's own event loop has run: the box goes and the program ends.
TEST(KeyloftProgram, EndsAtLogOutWhileItsRefusalIsShown) {
  const suitetest::ProgramCopy folder;
  suitetest::LessonFiles files;
  files.lesson = std::string(40, 'a') + "\r\n";
  files.writeTo(folder.program());
  fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
  QProcess keyloft;
  folder.start(keyloft, QStringLiteral("Keyloft"));
  ASSERT_TRUE(keyloft.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([] { return suitetest::windowNamed(QStringLiteral("prjKeyloft")); }, 30000))
      << "no refusal shown";
  keyloft.terminate();
  EXPECT_TRUE(keyloft.waitForFinished(30000)) << "still running after SIGTERM";
  EXPECT_EQ(keyloft.exitStatus(), QProcess::NormalExit);
  keyloft.kill();
  keyloft.waitForFinished();
}

// Exit Now! with a sound server that takes no samples (stalled before the
// start-up tone, so the tone thread is held inside it): the program ends at
// once, as without a server. It waited 2 s for the tone thread, and as long
// for the media player's, with its window already gone.
TEST(KeyloftProgram, EndsAtOnceWhileTheSoundServerHasStalled) {
  suitetest::SoundServer sound;
  ASSERT_TRUE(sound.started());
  ASSERT_TRUE(sound.stall());
  const suitetest::ProgramCopy folder;
  lessonFolder(folder.program(), "Stalled Sound");
  fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
  QProcessEnvironment env;
  env.insert(QStringLiteral("PULSE_SERVER"), sound.address());
  // The end's own leak check is no part of what is timed here.
  env.insert(QStringLiteral("ASAN_OPTIONS"),
             qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
  QProcess keyloft;
  folder.start(keyloft, QStringLiteral("Keyloft"), env);
  ASSERT_TRUE(keyloft.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([] { return suitetest::windowNamed(QStringLiteral("Stalled Sound")); }, 30000));
  QTest::qWait(300);  // the start-up tone's thread is inside the server's client by now

  // Quit, Exit Now! from the keyboard, as a student without a mouse does.
  QElapsedTimer sinceExit;
  for (const char* key : {"alt", "Down", "Return"})
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
  sinceExit.start();
  ASSERT_TRUE(keyloft.waitForFinished(30000)) << "still running after Exit Now!";
  // Far above what an end that waits for nothing takes, below either wait.
  EXPECT_LT(sinceExit.elapsed(), 1500) << "the end waited on the stalled server";
  EXPECT_EQ(keyloft.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(keyloft.exitCode(), 0);
  EXPECT_FALSE(fs::exists(folder.runtime() / "Keyloft.lock")) << "the single-copy lock was left behind";
}

// Another client destroys the window (as `xdotool windowclose` does): the
// program ends, and lets the next copy start.
TEST(KeyloftProgram, EndsWhenItsWindowIsDestroyedFromOutside) {
  const suitetest::ProgramCopy folder;
  lessonFolder(folder.program(), "Closed From Outside");
  fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
  for (int copy = 0; copy < 2; ++copy) {
    SCOPED_TRACE(copy);
    QProcess keyloft;
    folder.start(keyloft, QStringLiteral("Keyloft"));
    ASSERT_TRUE(keyloft.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return suitetest::windowNamed(QStringLiteral("Closed From Outside")); }, 30000));
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--name"),
                       QStringLiteral("^Closed From Outside$"), QStringLiteral("windowclose")});
    EXPECT_TRUE(keyloft.waitForFinished(30000)) << "still running without its window";
    keyloft.kill();
    keyloft.waitForFinished();
  }
}

// At twice the scale on this 1280-pixel screen the window is wider than the
// screen: it starts at the left edge, its menu and title bar on screen.
TEST(KeyloftProgram, WindowWiderThanTheScreenStartsAtItsLeftEdge) {
  const suitetest::ProgramCopy folder;
  lessonFolder(folder.program(), "Scaled Up");
  fs::copy_file(KEYLOFT_PROGRAM, folder.program() / "Keyloft");
  QProcessEnvironment scaled;
  scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  QProcess keyloft;
  folder.start(keyloft, QStringLiteral("Keyloft"), scaled);
  ASSERT_TRUE(keyloft.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([] { return suitetest::windowNamed(QStringLiteral("Scaled Up")); }, 30000));
  QProcess geometry;
  geometry.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Scaled Up$"),
                  QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
  geometry.waitForFinished(10000);
  const QString out = QString::fromLatin1(geometry.readAllStandardOutput());
  keyloft.kill();
  keyloft.waitForFinished();
  QMap<QString, int> g;
  for (const QString& line : out.split(u'\n'))
    if (const auto kv = line.split(u'='); kv.size() == 2) g[kv[0]] = kv[1].toInt();
  ASSERT_GT(g.value(QStringLiteral("WIDTH")), 1280) << out.toStdString();
  EXPECT_EQ(g.value(QStringLiteral("X"), -1), 0) << out.toStdString();
  EXPECT_GE(g.value(QStringLiteral("Y"), -1), 0) << out.toStdString();
}

}  // namespace
