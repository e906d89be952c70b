// A platform the user chose, or no X display at all, leaves a program on Wayland, running.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "waylanddesktop.h"

namespace {

using namespace waylandtest;

// With Wayland chosen, or no X display at all, a program stays a Wayland
// client: it shows its window there (Qt's protocol log names the title of
// each toplevel it makes) and runs on, with no box beside it.
TEST_F(WaylandDesktop, StaysOnWaylandWhereTheUserChoseItOrNoXDisplayIs) {
  struct Case {
    const char* exe;
    const char* caption;
    bool choseWayland;
  };
  const Case cases[] = {{KEYLOFT_PROGRAM, "Wayland Lesson", true},
                        {KEYLOFT_PROGRAM, "Wayland Lesson", false},
                        {CHAPTERVIEW_PROGRAM, "Tellmar Trainer V1.x", true},
                        {CHAPTERVIEW_PROGRAM, "Tellmar Trainer V1.x", false}};
  static const QRegularExpression title(QStringLiteral(R"re(xdg_toplevel@\d+\.set_title\("([^"]*)"\))re"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exe) +
                 (c.choseWayland ? " with QT_QPA_PLATFORM=wayland" : " without DISPLAY"));
    Program program(c.exe);
    writeLesson(program.dir());
    writeChapters(program.dir());
    QProcessEnvironment env = session->environment();
    if (c.choseWayland)
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    else
      env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    program.start(env);

    QString log;
    QStringList titles;
    const bool shown = QTest::qWaitFor(
        [&] {
          log += QString::fromLocal8Bit(program.process.readAllStandardError());
          titles.clear();
          for (const QRegularExpressionMatch& m : title.globalMatch(log)) titles << m.captured(1);
          // Shown: a titled toplevel, then a buffer on a surface.
          return (!titles.isEmpty() && log.indexOf(QStringLiteral(".attach(wl_buffer@"),
                                                   log.indexOf(QStringLiteral(".set_title("))) >= 0) ||
                 program.process.state() == QProcess::NotRunning;
        },
        30000);
    EXPECT_TRUE(shown && program.process.state() == QProcess::Running) << "no window shown on Wayland";
    EXPECT_EQ(platformOf(program.process.processId()), QStringLiteral("wayland"));
    for (const QString& t : titles) EXPECT_EQ(t.toStdString(), c.caption) << "a second window";
    EXPECT_TRUE(x->windowsOf(program.process.processId()).empty()) << "a window on Xwayland";
    EXPECT_EQ(program.process.state(), QProcess::Running);
  }
}

}  // namespace
