#pragma once
// A weston session with Xwayland set up as a desktop sets it, the programs
// run in it, and what the tests read back from its X server.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lessonfolder.h"
#include "patience.h"
#include "scratchfolder.h"
#include "westonsession.h"
#include "xview.h"

namespace waylandtest {

namespace fs = std::filesystem;
using suitetest::writeFile;

// Which of Qt's display platforms a running process has loaded.
inline QString platformOf(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = maps.readAll();
  const bool xcb = text.contains("libqxcb.so"), wayland = text.contains("libqwayland-");
  return xcb && wayland ? QStringLiteral("both")
         : xcb          ? QStringLiteral("xcb")
         : wayland      ? QStringLiteral("wayland")
                        : QString();
}

// A copy of a program in a scratch folder with its content beside it, run in
// the session and ended with the test.
class Program {
 public:
  explicit Program(const char* exe) : name_(fs::path(exe).filename()) { fs::copy_file(exe, dir() / name_); }
  ~Program() {
    process.kill();
    process.waitForFinished();
  }
  fs::path dir() const { return folder_.path(); }
  void start(const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString((dir() / name_).string()), {});
  }
  QProcess process;

 private:
  suitetest::ScratchFolder folder_{"wayland-program"};
  fs::path name_;
};

// A lesson of one row, in the code page's bytes, under a title of its own.
inline void writeLesson(const fs::path& dir, const std::string& row = "abcd") {
  suitetest::LessonFiles files;
  files.title = "Wayland Lesson\r\n";
  files.lesson = row + "\r\n";
  files.writeTo(dir);
}

inline void writeChapters(const fs::path& dir) {
  writeFile(dir / "readMe1st.txt", "Welcome.\r\n");
  // The media choice is what the test needs, not the playing: any bytes do.
  writeFile(dir / "Alpha" / "one.mp3", "not really sound");
}

// Cell i of the typed row, inside its edge and clear of its character: the
// row starts 3 units in and 68 down, cells 24 apart, 23 wide, 36 high.
struct Cell {
  int x, y;
};
inline Cell typedCell(int i, int clientTop) {
  return {3 + 24 * i + 19, clientTop + 68 + 32};
}

class WaylandDesktop : public ::testing::Test {
 protected:
  void SetUp() override { startSession({}); }

  // A session of its own for each keyboard layout, since the compositor
  // gives its seat one layout for good.
  void startSession(const suitetest::KeyboardLayout& keyboard) {
    asked.reset();
    x.reset();
    session.reset();
    session = std::make_unique<suitetest::WestonSession>(keyboard);
    ASSERT_TRUE(session->failure().isEmpty()) << session->failure().toStdString();
    x = std::make_unique<xview::Server>(session->xDisplay().toStdString());
    ASSERT_TRUE(x->connected()) << "no Xwayland at " << session->xDisplay().toStdString();
  }

  // Keys through XTest on Xwayland, or on the test's own X server, where
  // weston's window takes them as its seat's keyboard: the way a keyboard's
  // keys reach a program on a Wayland desktop.
  void xdotool(const QStringList& args, bool atTheKeyboard = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!atTheKeyboard) env.insert(QStringLiteral("DISPLAY"), session->xDisplay());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << args.join(u' ').toStdString();
  }

  // Starts the program and waits for its X window; 0 if none comes.
  unsigned long start(Program& program, const QProcessEnvironment& env, const std::string& caption) {
    program.start(env);
    return windowNamed(program.process, caption);
  }
  // Starts the program as a desktop would and waits for its X window on
  // Xwayland; 0, and a failure saying which platform it took, if none comes.
  unsigned long startOnXwayland(Program& program, const std::string& caption) {
    const unsigned long w = start(program, session->environment(), caption);
    const QString platform = platformOf(program.process.processId());
    EXPECT_EQ(platform, QStringLiteral("xcb"));
    if (!w) ADD_FAILURE() << "no X window; the program loaded " << platform.toStdString();
    return w;
  }
  // The same, with the window manager's requests recorded from before the
  // window shows (in `asked`); 0, with a failure, if either does not come.
  unsigned long startRecorded(Program& program, const std::string& caption) {
    asked = std::make_unique<xview::WindowRequests>(session->xDisplay().toStdString());
    if (!asked->recording()) {
      ADD_FAILURE() << "the window manager's requests are not recorded";
      return 0;
    }
    return startOnXwayland(program, caption);
  }
  // The compositor hands a new window the keyboard, as a desktop does.
  bool hasKeyboard(unsigned long w) {
    return QTest::qWaitFor([&] { return x->inputFocus() == w; }, suitetest::patienceMs);
  }
  // Whether cell i of the drill's typed row shows the colour, soon.
  bool typedCellIs(unsigned long w, int i, xview::Rgb colour) {
    const Cell c = typedCell(i, x->geometry(w).height - 184);
    return QTest::qWaitFor([&] { return x->pixel(w, c.x, c.y) == colour; }, suitetest::patienceMs);
  }

  // The one X window of the program, once it has the caption; 0 if none comes.
  unsigned long windowNamed(const QProcess& p, const std::string& caption) {
    unsigned long found = 0;
    (void)QTest::qWaitFor(
        [&] {
          for (unsigned long w : x->windowsOf(p.processId()))
            if (x->name(w) == caption) found = w;
          return found != 0 || p.state() == QProcess::NotRunning;
        },
        30000);
    return found;
  }

  // The frames a size hint may ask for. With static gravity it places the
  // window itself, else its frame's corner; and the program counted in either
  // no frame (none known yet) or the one X has around the window now.
  struct Frame {
    int x, y, width, height;
  };
  std::vector<Frame> framesAsked(const xview::SizeHints& h, unsigned long w) {
    const xview::Rect in = x->geometry(w), out = x->outer(w);
    const int left = in.x - out.x, top = in.y - out.y;
    const int width = h.width + out.width - in.width, height = h.height + out.height - in.height;
    if (h.staticGravity) return {{h.x, h.y, h.width, h.height}, {h.x - left, h.y - top, width, height}};
    return {{h.x, h.y, h.width, h.height}, {h.x, h.y, width, height}};
  }
  // Where the window was shown: the first placing it asked for.
  std::vector<Frame> firstPlacing(unsigned long w) {
    for (const xview::SizeHints& h : asked->sizeHintsAskedFor(w))
      if (h.position) return framesAsked(h, w);
    return {};
  }
  bool centred(const std::vector<Frame>& frames) {
    return std::any_of(frames.begin(), frames.end(), [&](const Frame& f) {
      return std::abs(2 * f.x + f.width - x->screenWidth()) <= 1 &&
             std::abs(2 * f.y + f.height - x->screenHeight()) <= 1;
    });
  }
  // The recorder hears of the requests a moment after the server.
  ::testing::AssertionResult shownCentred(unsigned long w) {
    std::vector<Frame> shown;
    if (QTest::qWaitFor(
            [&] {
              shown = firstPlacing(w);
              return centred(shown);
            },
            suitetest::patienceMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shown at " << describe(shown);
  }
  std::string describe(const std::vector<Frame>& frames) {
    std::string s;
    for (const Frame& f : frames)
      s += std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" +
           std::to_string(f.height) + "; ";
    return s + "screen " + std::to_string(x->screenWidth()) + "x" + std::to_string(x->screenHeight());
  }

  std::unique_ptr<suitetest::WestonSession> session;
  std::unique_ptr<xview::Server> x;
  std::unique_ptr<xview::WindowRequests> asked;
};

}  // namespace waylandtest
