// Keys as a real X server sends them, typed through XTest so the server
// itself makes the auto-repeats and the compositions: a held key is judged
// once even with every core busy, a character made from a dead key or a
// Compose sequence is judged once, as the character it makes, keys with
// Ctrl or Alt type what Windows types, and a lone Alt hands the keys to the
// menu bar visibly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "inputbox.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "patience.h"
#include "session.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

void run(const QString& program, const QStringList& args) {
  ASSERT_EQ(QProcess::execute(program, args), 0)
      << program.toStdString() << ' ' << args.join(u' ').toStdString();
}

void xdotool(const QStringList& args) {
  run(QStringLiteral("xdotool"), args);
}

// Every core of the machine spinning while it lives: a busy machine is
// where Qt's own repeat detection loses track.
class BusyCores {
 public:
  BusyCores() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Counts the key presses and releases that reach a widget.
struct KeyCounter : QObject {
  int presses = 0, releases = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++presses;
    if (e->type() == QEvent::KeyRelease) ++releases;
    return false;
  }
};

class KeysOnX : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
  void TearDown() override {
    // The server outlives the test: the next one starts on a plain US keyboard.
    run(QStringLiteral("setxkbmap"), {QStringLiteral("us"), QStringLiteral("-option"), QString()});
  }

  std::unique_ptr<KeyloftWindow> start(const LessonFolder& lesson) {
    auto w = std::make_unique<KeyloftWindow>();
    EXPECT_EQ(w->startUp(lesson.path()), std::nullopt);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), suitetest::patienceMs));
    EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));
    return w;
  }
  static InputBox* inputBox(KeyloftWindow& w) { return w.findChild<InputBox*>(QStringLiteral("textBox2")); }

  suitetest::Session session_{suitetest::Session::Boxes::Fail};
};

TEST_F(KeysOnX, HeldKeyIsJudgedOnceWithEveryCoreBusy) {
  LessonFolder lesson("abcdefghijklmnopqrstuvwxyabcdefghijklmn\r\nabc\r\n");
  auto w = start(lesson);
  KeyCounter keys;
  inputBox(*w)->installEventFilter(&keys);
  xdotool({QStringLiteral("key"), QStringLiteral("a")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return keys.releases == 1; }));
  ASSERT_EQ(w->form().coach.x, 1);

  {
    BusyCores busy;
    xdotool({QStringLiteral("keydown"), QStringLiteral("z")});
    QTest::qWait(1500);
    xdotool({QStringLiteral("keyup"), QStringLiteral("z")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.releases >= 2; }, 10000));
  }
  QTest::qWait(100);
  EXPECT_GT(keys.presses, 5) << "the server did not repeat the held key";
  EXPECT_EQ(keys.releases, 2) << "repeats came with releases";
  EXPECT_EQ(w->form().coach.x, 2);
  EXPECT_EQ(w->form().coach.Counter_2, 1);
  EXPECT_EQ(w->form().coach.Counter_1, 1);

  // Released, the same key is judged again.
  xdotool({QStringLiteral("key"), QStringLiteral("z")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 3; }));
  EXPECT_EQ(w->form().coach.Counter_1, 2);
}

struct Composition {
  const char* name;
  QStringList layout;  // setxkbmap's arguments
  QStringList keys;    // keysyms typed one after another
  const char* made;    // the character made, as a code-page byte
};

TEST_F(KeysOnX, ComposedCharactersAreJudgedOnceAsTheCharacterMade) {
  const Composition cases[] = {
      {"French dead circumflex",
       {QStringLiteral("fr")},
       {QStringLiteral("dead_circumflex"), QStringLiteral("e")},
       "\xEA"},
      {"US-International dead acute",
       {QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("intl")},
       {QStringLiteral("dead_acute"), QStringLiteral("space")},
       "'"},
      {"Compose key",
       {QStringLiteral("us"), QStringLiteral("-option"), QStringLiteral("compose:ralt")},
       {QStringLiteral("Multi_key"), QStringLiteral("a"), QStringLiteral("e")},
       "\xE6"},
  };
  for (const Composition& c : cases) {
    SCOPED_TRACE(c.name);
    run(QStringLiteral("setxkbmap"), c.layout);
    // Something blocked comes before, as a key that leaves the filter set:
    // the composed character's own key-down clears it on Windows.
    LessonFolder lesson(std::string("x") + c.made + "y\r\nxyz\r\n");
    auto w = start(lesson);
    xdotool({QStringLiteral("key"), QStringLiteral("x"), QStringLiteral("Escape")});
    xdotool(QStringList{QStringLiteral("key")} + c.keys);
    // The input method's text reaches the box too, in place of the last key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 2; }));
    EXPECT_EQ(inputBox(*w)->text(), QString::fromLatin1(c.made));
    xdotool({QStringLiteral("key"), QStringLiteral("y")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.activeRow == 1; }))
        << "judged " << w->form().coach.Counter_2 << " right, " << w->form().coach.Counter_1 << " wrong";
    EXPECT_EQ(w->form().coach.Counter_2, 3);
    EXPECT_EQ(w->form().coach.Counter_1, 0);
    run(QStringLiteral("setxkbmap"), {QStringLiteral("us"), QStringLiteral("-option"), QString()});
  }
}

TEST_F(KeysOnX, CtrlAndAltKeysTypeWhatWindowsTypes) {
  struct Case {
    const char* keys;  // xdotool's name of the chord
    bool judged;
  };
  // Expected at each judged position: "x", then a space, then "y".
  const Case cases[] = {{"ctrl+space", true}, {"alt+h", false}, {"ctrl+3", false}, {"shift+alt+h", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    LessonFolder lesson("x yz\r\nxyz\r\n");
    auto w = start(lesson);
    xdotool({QStringLiteral("key"), QStringLiteral("x")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 1; }));
    xdotool({QStringLiteral("key"), QString::fromLatin1(c.keys)});
    if (c.judged) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 2; }));
    }
    // The chord's Alt let go after a letter leaves the keys with the drill.
    xdotool({QStringLiteral("key"), c.judged ? QStringLiteral("y") : QStringLiteral("space")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == (c.judged ? 3 : 2); }))
        << "cursor at " << w->form().coach.x << " of row " << w->form().coach.activeRow;
    EXPECT_EQ(w->form().coach.Counter_2, c.judged ? 3 : 2);
    EXPECT_EQ(w->form().coach.Counter_1, 0);
    EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));
    EXPECT_EQ(inputBox(*w)->text(), c.judged ? QStringLiteral("y") : QStringLiteral(" "));
  }
}

TEST_F(KeysOnX, LoneAltHandsTheKeysToTheMenuBarVisiblyAndStopsTheStopwatch) {
  LessonFolder lesson("xyz\r\nxyz\r\n");
  auto w = start(lesson);
  QMenuBar* bar = w->menuBar();
  QAction* quit = w->findChild<QMenu*>(QStringLiteral("mnuQuit"))->menuAction();
  xdotool({QStringLiteral("key"), QStringLiteral("x")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 1; }));
  ASSERT_TRUE(w->form().Timer3.running);
  const QImage plain = bar->grab(bar->actionGeometry(quit)).toImage();

  xdotool({QStringLiteral("key"), QStringLiteral("alt")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
  EXPECT_EQ(bar->activeAction(), quit);
  EXPECT_TRUE(bar->grab(bar->actionGeometry(quit)).toImage() != plain)
      << "the title holding the keys looks as before";
  EXPECT_FALSE(w->form().Timer3.running);
  // A letter now is a menu key, not a judged one.
  xdotool({QStringLiteral("key"), QStringLiteral("y")});
  QTest::qWait(200);
  EXPECT_EQ(w->form().coach.x, 1);

  // Esc gives the keys back to the drill, whose next key is judged.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == inputBox(*w); }));
  EXPECT_TRUE(bar->grab(bar->actionGeometry(quit)).toImage() == plain);
  xdotool({QStringLiteral("key"), QStringLiteral("y")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.x == 2; }));
  EXPECT_EQ(w->form().coach.Counter_2, 2);
  EXPECT_TRUE(w->form().Timer3.running);
}

}  // namespace
}  // namespace keyloft
