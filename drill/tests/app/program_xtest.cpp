// The drill on a real X server: the window as X sees it, Caps Lock at start
// and during the drill, and a second copy of the real program that ends
// without a window while the first runs.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "capslock.h"
#include "dialogs.h"
#include "inputbox.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "patience.h"
#include "session.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

void* display() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

// Keys as a keyboard makes them, through the X server.
void xdotool(const QStringList& args) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

// A connection of the test's own to the X server: it sees every window that
// is mapped, whoever maps it, and reads window properties.
struct XWatch {
  XWatch() : c(xcb_connect(nullptr, nullptr)) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, s->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
  }
  ~XWatch() { xcb_disconnect(c); }
  int mapsSoFar() {
    roundTrip();
    int maps = 0;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) ++maps;
      free(e);
    }
    return maps;
  }
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  }
  // A property of 32-bit values; empty when the window has none.
  std::vector<uint32_t> cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr);
    std::vector<uint32_t> values;
    if (p && p->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
      values.assign(v, v + xcb_get_property_value_length(p) / 4);
    }
    free(p);
    return values;
  }
  // A property of 8-bit text; nothing when the window has none.
  std::optional<std::string> text(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr);
    std::optional<std::string> value;
    if (p && p->format == 8)
      value.emplace(static_cast<const char*>(xcb_get_property_value(p)),
                    static_cast<std::size_t>(xcb_get_property_value_length(p)));
    free(p);
    return value;
  }
  // Maps a window of this connection's own and tells whether a window
  // manager takes it into a frame of its own.
  bool framesNewWindow(xcb_window_t root) {
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, probe);
    bool framed = false;
    for (int i = 0; i < 50 && !framed; ++i) {
      xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr);
      framed = t && t->parent != root;
      free(t);
      if (!framed) QTest::qWait(20);
    }
    xcb_destroy_window(c, probe);
    roundTrip();
    return framed;
  }
  // Every event the server sent before this call has arrived after it.
  void roundTrip() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
  xcb_connection_t* c;
};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_NE(display(), nullptr);
  }
  void TearDown() override { capslock::x11::unlock(display()); }
  suitetest::Session session_{suitetest::Session::Boxes::Fail};
};

TEST_F(Program, WindowIsCentredAndTopmostAsXSeesIt) {
  LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, suitetest::patienceMs));
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(w.frameGeometry().center().y() - screen.center().y()), 1);

  XWatch x;
  const std::vector<uint32_t> states =
      x.cardinals(static_cast<xcb_window_t>(w.winId()), x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
  EXPECT_NE(std::find(states.begin(), states.end(), x.atom("_NET_WM_STATE_ABOVE")), states.end());
}

// An empty title is an empty caption, not the program's name that Qt puts
// behind an empty one.
TEST_F(Program, EmptyTitleIsAnEmptyCaptionAsXSeesIt) {
  suitetest::LessonFiles files;
  files.title = "\r\n";
  LessonFolder lesson(files);
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, suitetest::patienceMs));
  XWatch x;
  const auto id = static_cast<xcb_window_t>(w.winId());
  EXPECT_EQ(x.text(id, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING")), std::optional<std::string>(""));
  const std::optional<std::string> legacy = x.text(id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
  EXPECT_TRUE(!legacy || legacy->empty()) << *legacy;
}

// Under a window manager the frame is known only once the window is
// framed: the window is centred again then, frame included, as X sees it.
TEST_F(Program, CentredWithTheFrameOfAWindowManager) {
  XWatch x;
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcess wm;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    env.insert(QString::fromLatin1(v), home.path());
  wm.setProcessEnvironment(env);
  wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  wm.start(QStringLiteral("openbox"), {});
  ASSERT_TRUE(wm.waitForStarted());
  struct Stop {
    QProcess& p;
    ~Stop() {
      p.terminate();
      if (!p.waitForFinished(5000)) p.kill();
      p.waitForFinished();
    }
  } stop{wm};
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
  const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
  // The manager is ready once it frames a window of the test's own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return x.framesNewWindow(root); }, 10000))
      << "the manager frames nothing";

  LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  const auto window = static_cast<xcb_window_t>(w.winId());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, suitetest::patienceMs));
  // The frame as X has it: the manager's extents around the window's place on the screen.
  auto frame = [&]() -> QRect {
    const std::vector<uint32_t> e = x.cardinals(window, extents, XCB_ATOM_CARDINAL);
    if (e.size() != 4) return {};
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, window, root, 0, 0), nullptr);
    if (!t) return {};
    const QPoint at(t->dst_x, t->dst_y);
    free(t);
    return QRect(at, w.size()).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
  };
  const QPoint centre = w.screen()->availableGeometry().center();
  auto centred = [&] {
    const QRect f = frame();
    return f.height() > w.height() && std::abs(f.center().x() - centre.x()) <= 1 &&
           std::abs(f.center().y() - centre.y()) <= 1;
  };
  EXPECT_TRUE(QTest::qWaitFor(centred, suitetest::patienceMs))
      << "frame at " << frame().x() << "," << frame().y() << " " << frame().width() << "x"
      << frame().height();
}

TEST_F(Program, CapsLockOffAtStartAndCancelledDuringTheDrill) {
  capslock::x11::lock(display());
  LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  EXPECT_FALSE(capslock::isOn()) << "switched off at start";
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, suitetest::patienceMs));
  ASSERT_EQ(QApplication::focusWidget(), w.findChild<InputBox*>(QStringLiteral("textBox2")));

  xdotool({QStringLiteral("key"), QStringLiteral("a")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.form().coach.x == 1; }));
  // Caps Lock pressed during the drill: the server locks it, the window
  // takes the lock off again, and the next letter arrives unshifted.
  xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
  EXPECT_TRUE(QTest::qWaitFor([] { return !capslock::isOn(); }));
  xdotool({QStringLiteral("key"), QStringLiteral("b")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.form().coach.x == 2; }));
  EXPECT_EQ(w.form().tables.typedChars[1], "b");
  EXPECT_EQ(w.form().coach.Counter_2, 2);
}

TEST_F(Program, SecondCopyEndsWithoutAWindowWhileTheFirstRuns) {
  LessonFolder lesson("abc\r\n");
  KeyloftWindow first;
  ASSERT_EQ(first.startUp(lesson.path()), std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first, suitetest::patienceMs));

  // The real program, copied into a folder of its own with its lesson beside it.
  const QString program = QFile::decodeName(QByteArray::fromStdString((lesson.path() / "Keyloft").native()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(KEYLOFT_PROGRAM), program));
  capslock::x11::lock(display());
  XWatch watch;
  watch.mapsSoFar();

  QProcess second;
  second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  second.start(program, {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(watch.mapsSoFar(), 0) << "the second copy mapped a window";
  EXPECT_FALSE(capslock::isOn()) << "the second copy still switches Caps Lock off";
  EXPECT_TRUE(first.isVisible());
}

}  // namespace
}  // namespace keyloft
