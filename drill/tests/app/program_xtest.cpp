// The drill on a real X server: the window as X sees it, Caps Lock at start
// and during the drill, and a second copy of the real program that ends
// without a window while the first runs.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "capslock.h"
#include "dialogs.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(w.frameGeometry().center().y() - screen.center().y()), 1);

  XWatch x;
  auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        x.c, xcb_intern_atom(x.c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  };
  const xcb_atom_t state = atom("_NET_WM_STATE"), above = atom("_NET_WM_STATE_ABOVE");
  xcb_get_property_reply_t* p = xcb_get_property_reply(
      x.c, xcb_get_property(x.c, 0, static_cast<xcb_window_t>(w.winId()), state, XCB_ATOM_ATOM, 0, 32),
      nullptr);
  ASSERT_NE(p, nullptr);
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
  const bool topmost = std::find(atoms, atoms + xcb_get_property_value_length(p) / 4, above) !=
                       atoms + xcb_get_property_value_length(p) / 4;
  free(p);
  EXPECT_TRUE(topmost);
}

TEST_F(Program, CapsLockOffAtStartAndCancelledDuringTheDrill) {
  capslock::x11::lock(display());
  LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  EXPECT_FALSE(capslock::isOn()) << "switched off at start";
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ASSERT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>(QStringLiteral("textBox2")));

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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));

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
