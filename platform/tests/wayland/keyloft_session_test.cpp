// Keyloft on a Wayland desktop runs as an X11 client of Xwayland, keeps the
// window state it gives, and judges keys typed, composed and held there.
#include <gtest/gtest.h>

#include <tuple>

#include "waylanddesktop.h"

namespace {

using namespace waylandtest;

// The drill's colours: the client area's back, and typed cells not yet
// typed, right, wrong, and the next to type.
const xview::Rgb kBack{0, 0, 0}, kUntyped{128, 128, 128}, kRight{0, 128, 0}, kWrong{255, 20, 147},
    kNext{192, 255, 192};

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
      suitetest::patienceMs))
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return !x->capsLockOn(); }, suitetest::patienceMs))
      << "Caps Lock stayed on";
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

}  // namespace
