// Both programs on a Wayland desktop: in a weston session with Xwayland, set
// up as a desktop sets it (WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE), each
// real program must run as an X11 client of Xwayland, where the window keeps
// the state the program gives it, and judge keys typed through XTest. A
// platform the user chose, or no X display at all, leaves it on Wayland,
// running.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "lessonfolder.h"
#include "scratchfolder.h"
#include "westonsession.h"
#include "xview.h"

namespace {

namespace fs = std::filesystem;
using suitetest::writeFile;

// Which of Qt's display platforms a running process has loaded.
QString platformOf(qint64 pid) {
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
void writeLesson(const fs::path& dir, const std::string& row = "abcd") {
  suitetest::LessonFiles files;
  files.title = "Wayland Lesson\r\n";
  files.lesson = row + "\r\n";
  files.writeTo(dir);
}

void writeChapters(const fs::path& dir) {
  writeFile(dir / "readMe1st.txt", "Welcome.\r\n");
  // The media choice is what the test needs, not the playing: any bytes do.
  writeFile(dir / "Alpha" / "one.mp3", "not really sound");
}

// Cell i of the typed row, inside its edge and clear of its character: the
// row starts 3 units in and 68 down, cells 24 apart, 23 wide, 36 high.
struct Cell {
  int x, y;
};
Cell typedCell(int i, int clientTop) {
  return {3 + 24 * i + 19, clientTop + 68 + 32};
}

// The drill's colours: the client area's back, and typed cells not yet
// typed, right, wrong, and the next to type.
const xview::Rgb kBack{0, 0, 0}, kUntyped{128, 128, 128}, kRight{0, 128, 0}, kWrong{255, 20, 147},
    kNext{192, 255, 192};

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
    return QTest::qWaitFor([&] { return x->inputFocus() == w; }, 10000);
  }
  // Whether cell i of the drill's typed row shows the colour, soon.
  bool typedCellIs(unsigned long w, int i, xview::Rgb colour) {
    const Cell c = typedCell(i, x->geometry(w).height - 184);
    return QTest::qWaitFor([&] { return x->pixel(w, c.x, c.y) == colour; }, 10000);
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
            10000))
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

TEST_F(WaylandDesktop, KeyloftRunsOnXwaylandTopmostCentredFixedAndJudgesKeys) {
  Program keyloft(KEYLOFT_PROGRAM);
  writeLesson(keyloft.dir());
  const unsigned long w = startRecorded(keyloft, "Wayland Lesson");
  ASSERT_NE(w, 0u);

  // The client area is 989 x 184 below the menu bar, and the window keeps
  // its size: minimum and maximum are its own.
  const xview::Rect g = x->geometry(w);
  EXPECT_EQ(g.width, 989);
  const int clientTop = g.height - 184;
  EXPECT_GT(clientTop, 0) << "no menu bar above the client area";
  const xview::SizeHints h = x->sizeHints(w);
  EXPECT_TRUE(h.minSize && h.maxSize);
  EXPECT_EQ(std::tuple(h.minWidth, h.minHeight, h.maxWidth, h.maxHeight),
            std::tuple(g.width, g.height, g.width, g.height));

  // Centred and topmost: what the window asked for, since the compositor
  // places windows as it likes and keeps none above the others.
  EXPECT_TRUE(shownCentred(w));
  const uint32_t above = x->atom("_NET_WM_STATE_ABOVE");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::vector<uint32_t> states = asked->statesAskedFor(w);
        return std::find(states.begin(), states.end(), above) != states.end();
      },
      10000))
      << "topmost never asked of the window manager";

  ASSERT_TRUE(hasKeyboard(w)) << "the window has no focus";

  // The layout lines up with a client area of exactly that height: the
  // client's back colour right above the typed row, its cells below.
  EXPECT_TRUE(typedCellIs(w, 0, kUntyped)) << "the typed row is not drawn";
  EXPECT_EQ(x->pixel(w, typedCell(0, clientTop).x, clientTop + 67), kBack);
  EXPECT_EQ(x->pixel(w, typedCell(0, clientTop).x, clientTop + 68), kUntyped);

  xdotool({QStringLiteral("key"), QStringLiteral("a")});
  EXPECT_TRUE(typedCellIs(w, 0, kRight)) << "the right key was not judged";
  EXPECT_TRUE(typedCellIs(w, 1, kNext));
  xdotool({QStringLiteral("key"), QStringLiteral("x")});
  EXPECT_TRUE(typedCellIs(w, 1, kWrong)) << "the wrong key was not judged";
  // Caps Lock typed into Xwayland during the drill is taken off again: the
  // letter after it arrives unshifted and is right. (At a keyboard the
  // compositor owns the lock and sets it again; the README says so.)
  xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !x->capsLockOn(); }, 10000)) << "Caps Lock stayed on";
  xdotool({QStringLiteral("key"), QStringLiteral("c")});
  EXPECT_TRUE(typedCellIs(w, 2, kRight)) << "the letter after Caps Lock was not judged right";
  EXPECT_EQ(keyloft.process.state(), QProcess::Running);
}

// Characters made of several keys on the desktop's own layout, as the
// compositor hands it to Xwayland: each is one key press, judged once.
TEST_F(WaylandDesktop, DeadKeysAndComposeOfTheDesktopsLayoutAreJudged) {
  struct Case {
    suitetest::KeyboardLayout keyboard;
    QStringList keys;
    std::string made;  // the character they make
  };
  const Case cases[] = {
      {{QStringLiteral("fr"), {}, {}},
       {QStringLiteral("dead_circumflex"), QStringLiteral("e")},
       "\xEA"
       "b"},
      {{QStringLiteral("us"), QStringLiteral("intl"), {}},
       {QStringLiteral("dead_acute"), QStringLiteral("space")},
       "'"},
      {{QStringLiteral("us"), {}, QStringLiteral("compose:ralt")},
       {QStringLiteral("Multi_key"), QStringLiteral("apostrophe"), QStringLiteral("e")},
       "\xE9"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.keyboard.layout + u' ' + c.keyboard.variant + u' ' + c.keyboard.options).toStdString());
    startSession(c.keyboard);
    Program keyloft(KEYLOFT_PROGRAM);
    writeLesson(keyloft.dir(), "a" + c.made + "b");
    // Qt composes through the locale's table.
    QProcessEnvironment env = session->environment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const unsigned long w = start(keyloft, env, "Wayland Lesson");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(hasKeyboard(w)) << "the window has no focus";
    // A plain key first: judged, it shows the input box has the keyboard.
    xdotool({QStringLiteral("key"), QStringLiteral("a")});
    ASSERT_TRUE(typedCellIs(w, 0, kRight)) << "a plain key was not judged";
    for (const QString& k : c.keys) xdotool({QStringLiteral("key"), k});
    EXPECT_TRUE(typedCellIs(w, 1, kRight)) << "not judged right";
    EXPECT_TRUE(typedCellIs(w, 2, kNext)) << "judged more than once";
  }
}

// A key held down repeats, from Xwayland itself or from the compositor's
// keyboard; the drill judges it once. The next key shows where the cursor
// is after every repeat has been read.
TEST_F(WaylandDesktop, AKeyHeldDownIsJudgedOnce) {
  for (const bool atTheKeyboard : {false, true}) {
    SCOPED_TRACE(atTheKeyboard ? "held at the compositor's keyboard" : "held through Xwayland");
    Program keyloft(KEYLOFT_PROGRAM);
    writeLesson(keyloft.dir(), "abc");
    const unsigned long w = startOnXwayland(keyloft, "Wayland Lesson");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(hasKeyboard(w)) << "the window has no focus";
    if (atTheKeyboard)  // the test's X server gives the keys to the window under its pointer
      xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}, true);
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")}, atTheKeyboard);
    QTest::qWait(1500);  // long past the repeat delay
    xdotool({QStringLiteral("keyup"), QStringLiteral("a")}, atTheKeyboard);
    xdotool({QStringLiteral("key"), QStringLiteral("b")}, atTheKeyboard);
    EXPECT_TRUE(typedCellIs(w, 0, kRight));
    EXPECT_TRUE(typedCellIs(w, 1, kRight)) << "the held key was judged again";
    EXPECT_TRUE(typedCellIs(w, 2, kNext));
  }
}

TEST_F(WaylandDesktop, ChapterviewRunsOnXwaylandWithItsHeightsAndCentring) {
  Program chapterview(CHAPTERVIEW_PROGRAM);
  writeChapters(chapterview.dir());
  const unsigned long w = startRecorded(chapterview, "Tellmar Trainer V1.x");
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(hasKeyboard(w)) << "the window has no focus";

  // Outer heights, frame included, in form units of 1/1440 inch: 15 to a pixel.
  auto outerHeightIs = [&](int formUnits) {
    return QTest::qWaitFor([&] { return x->outer(w).height * 15 == formUnits; }, 10000);
  };
  EXPECT_TRUE(outerHeightIs(5070)) << "collapsed: " << x->outer(w).height;
  EXPECT_EQ(x->geometry(w).width * 15, 8175);
  EXPECT_TRUE(shownCentred(w));

  // The first chapter, then its first item, by keys.
  xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
  xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  EXPECT_TRUE(outerHeightIs(9825)) << "expanded: " << x->outer(w).height;
  // Centred vertically on the whole screen, the left edge where it was: the
  // window first grows where it is, then asks to move up. The server hears
  // of both as the program sends them, after the new height.
  const long top = std::lround((x->screenHeight() * 15.0 - 9825) / 2 / 15);
  auto expandedSize = [&](const Frame& f) { return f.height * 15 == 9825; };
  std::vector<Frame> grown, moved;
  const bool placed = QTest::qWaitFor(
      [&] {
        grown.clear();
        moved.clear();
        for (const xview::SizeHints& h : asked->sizeHintsAskedFor(w)) {
          if (!h.position) continue;
          std::vector<Frame>& into = grown.empty() ? grown : moved;
          for (const Frame& f : framesAsked(h, w))
            if (expandedSize(f)) into.push_back(f);
        }
        return std::any_of(moved.begin(), moved.end(), [&](const Frame& f) {
          return f.y == top &&
                 std::any_of(grown.begin(), grown.end(), [&](const Frame& g) { return g.x == f.x; });
        });
      },
      10000);
  EXPECT_TRUE(placed) << "grown at " << describe(grown) << "; then " << describe(moved) << "; top " << top;
  EXPECT_EQ(chapterview.process.state(), QProcess::Running);
}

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
