// Help > Keyboard on a real X server: the key it marks for the next
// character is the key the server's layout types it with (pressed here
// through XTest by its key code, so a wrong mark is judged wrong), on a
// German and a French layout, switched while the window is open; a wrong key
// flashes; the window sits below the drill and moves with it, leaves the
// keys to the drill, and is open again in the next run when it was left open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "drilloptions.h"
#include "inputbox.h"
#include "keyboardwindow.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "patience.h"
#include "scratchfolder.h"
#include "serverkeyboard.h"
#include "session.h"
#include "xtestkeys.h"

namespace keyloft {
namespace {

using suitetest::LessonFolder;

void setLayout(const QString& layout) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {layout}), 0) << layout.toStdString();
}

class KeyboardOnX : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
  void TearDown() override { setLayout(QStringLiteral("us")); }

  std::unique_ptr<KeyloftWindow> start(const LessonFolder& lesson, const std::string& options = {}) {
    auto w = std::make_unique<KeyloftWindow>();
    w->keepOptions(options);
    EXPECT_EQ(w->startUp(lesson.path()), std::nullopt);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), suitetest::patienceMs));
    return w;
  }
  static KeyboardWindow* keyboard(KeyloftWindow& w) {
    return static_cast<KeyboardWindow*>(w.keyboardWindow());
  }
  static QWidget* inputBox(KeyloftWindow& w) { return w.findChild<InputBox*>(QStringLiteral("textBox2")); }

  // Presses what the window marks: each numbered press in turn, its
  // modifiers held while its key goes down.
  static void pressMarked(const QStringList& marks) {
    std::map<int, std::vector<int>> presses;
    for (const QString& m : marks) {
      const int colon = static_cast<int>(m.indexOf(u':'));
      const int step = colon < 0 ? 0 : m.left(colon).toInt();
      const auto code = serverKeycode(m.mid(colon + 1).toStdString());
      ASSERT_TRUE(code) << m.toStdString();
      presses[step].push_back(*code);
    }
    for (auto& [step, codes] : presses) {
      // The key comes first in the marks, its modifiers after it: they go down first.
      std::rotate(codes.begin(), codes.begin() + 1, codes.end());
      ASSERT_TRUE(suitetest::xtestChord(codes.data(), static_cast<int>(codes.size())));
    }
  }

  suitetest::Session session_{suitetest::Session::Boxes::Fail};
};

TEST_F(KeyboardOnX, MarksTheKeysOfTheServersLayoutAndFollowsASwitch) {
  setLayout(QStringLiteral("de"));
  // z y é ê twice: on a German keyboard, then on a French one.
  LessonFolder lesson("zy\xE9\xEAzy\xE9\xEA\r\nend\r\n");
  auto w = start(lesson);
  w->showKeyboard(true);
  KeyboardWindow* kb = keyboard(*w);
  ASSERT_TRUE(kb);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(kb));
  EXPECT_EQ(kb->keyboardLayout().id(), "de");
  EXPECT_EQ(kb->windowTitle(), QStringLiteral("Keyboard - German"));

  const std::vector<QStringList> marks = {
      // German: Y and Z change places; é and ê come from a dead key and e.
      {QStringLiteral("AD06")},
      {QStringLiteral("AB01")},
      {QStringLiteral("1:AE12"), QStringLiteral("2:AD03")},
      {QStringLiteral("1:TLDE"), QStringLiteral("2:AD03")},
      // French: Z is where W was; é has a key of its own, ê the dead circumflex beside P.
      {QStringLiteral("AD02")},
      {QStringLiteral("AD06")},
      {QStringLiteral("AE02")},
      {QStringLiteral("1:AD11"), QStringLiteral("2:AD03")},
  };
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    if (i == 4) {
      // Switched while the window is open: it follows.
      setLayout(QStringLiteral("fr"));
      ASSERT_TRUE(QTest::qWaitFor([&] { return kb->keyboardLayout().id() == "fr"; }, suitetest::patienceMs));
      EXPECT_EQ(kb->windowTitle(), QStringLiteral("Keyboard - French"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return kb->markedKeys() == marks[i]; }))
        << kb->markedKeys().join(u' ').toStdString();
    pressMarked(marks[i]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.Counter_2 == static_cast<int>(i) + 1; }));
    EXPECT_EQ(w->form().coach.Counter_1, 0);
  }

  // The second row's e.
  ASSERT_TRUE(QTest::qWaitFor([&] { return kb->markedKeys() == QStringList{QStringLiteral("AD03")}; }));
  // A wrong key (q, at the left of the French home row) flashes; the key
  // to press next stays marked.
  pressMarked({QStringLiteral("AC01")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.Counter_1 == 1; }));
  EXPECT_EQ(kb->flashedKey(), QStringLiteral("AC01"));
  QTest::qWait(50);
  const QImage shot = kb->screen()->grabWindow(kb->winId()).toImage();
  auto fill = [&](const QString& key) { return shot.pixelColor(kb->keyRect(key).topLeft() + QPoint(6, 6)); };
  EXPECT_EQ(fill(QStringLiteral("AC01")), KeyboardWindow::wrongColour());
  EXPECT_EQ(fill(QStringLiteral("AB06")), KeyboardWindow::markColour());  // n, next
  EXPECT_EQ(fill(QStringLiteral("AC04")), KeyboardWindow::fingerColour(*kb->keyboardLayout().key("AC04")));
  // The flash passes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return kb->flashedKey().isEmpty(); }));

  // The keys stayed the drill's all along.
  EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));
}

// Each layout's table types what the server's own keymap of that layout
// types, key by key and level by level.
TEST_F(KeyboardOnX, TheTablesAreTheServersLayouts) {
  for (const std::string& id : KeyboardLayout::builtinIds()) {
    SCOPED_TRACE(id);
    const QString name = QString::fromStdString(id);
    const qsizetype paren = name.indexOf(u'(');
    QStringList args{paren < 0 ? name : name.left(paren)};
    if (paren >= 0) args << QStringLiteral("-variant") << name.mid(paren + 1).chopped(1);
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), args), 0);
    const auto table = KeyboardLayout::builtin(id);
    const auto server = serverLayout(false);
    ASSERT_TRUE(table && server);
    EXPECT_EQ(server->id(), id);
    int compared = 0;
    for (const LayoutKey& k : table->keys()) {
      if (k.label) continue;  // Space, Tab and the modifiers type the same everywhere
      const LayoutKey* s = server->key(k.name);
      ASSERT_TRUE(s) << k.name;
      for (std::size_t level = 0; level < 4; ++level)
        EXPECT_EQ(symbolLabel(k.levels[level]), symbolLabel(s->levels[level]))
            << k.name << " level " << level;
      ++compared;
    }
    EXPECT_GE(compared, 47);
  }
  // A layout without a table is drawn from the server's symbols.
  setLayout(QStringLiteral("ru"));
  const auto russian = serverLayout();
  ASSERT_TRUE(russian);
  EXPECT_EQ(russian->id(), "ru");
  EXPECT_EQ(russian->description(), "Russian");
  ASSERT_EQ(russian->strokesFor(U'\u0444').size(), 1u);  // ef, where A is on a US board
  EXPECT_EQ(russian->strokesFor(U'\u0444')[0].key->name, "AC01");
}

TEST_F(KeyboardOnX, ShiftAndAltGrAreMarkedWithTheirKey) {
  setLayout(QStringLiteral("de"));
  LessonFolder lesson("Z@\r\n");
  auto w = start(lesson);
  w->showKeyboard(true);
  KeyboardWindow* kb = keyboard(*w);
  ASSERT_TRUE(kb);
  // Z is struck by the right hand: the left Shift.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return kb->markedKeys() == QStringList({QStringLiteral("AD06"), QStringLiteral("LFSH")});
  })) << kb->markedKeys().join(u' ').toStdString();
  pressMarked(kb->markedKeys());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.Counter_2 == 1; }));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return kb->markedKeys() == QStringList({QStringLiteral("AD01"), QStringLiteral("RALT")});
  })) << kb->markedKeys().join(u' ').toStdString();
  pressMarked(kb->markedKeys());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->form().coach.Counter_2 == 2; }));
  EXPECT_EQ(w->form().coach.Counter_1, 0);
}

TEST_F(KeyboardOnX, SitsBelowTheDrillAndMovesWithIt) {
  LessonFolder lesson("asdf\r\n");
  auto w = start(lesson);
  w->showKeyboard(true);
  QWidget* kb = w->keyboardWindow();
  ASSERT_TRUE(kb);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(kb));
  auto below = [&] {
    const QRect d = w->frameGeometry(), k = kb->frameGeometry();
    return k.top() == d.bottom() + 1 && std::abs(k.center().x() - d.center().x()) <= 1;
  };
  EXPECT_TRUE(QTest::qWaitFor(below)) << kb->frameGeometry().top() << " " << w->frameGeometry().bottom();
  w->move(w->x() - 60, w->y() - 80);
  EXPECT_TRUE(QTest::qWaitFor(below)) << kb->frameGeometry().top() << " " << w->frameGeometry().bottom();
  EXPECT_TRUE(w->isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), inputBox(*w));

  // Help > Keyboard again closes it.
  w->showKeyboard(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->keyboardWindow(); }));
}

TEST_F(KeyboardOnX, IsOpenInTheNextRunWhenLeftOpen) {
  suitetest::ScratchFolder state("state");
  const std::string options = optionsFile((state.path() / "keyloft").string());
  LessonFolder lesson("asdf\r\n");
  {
    auto w = start(lesson, options);
    EXPECT_FALSE(w->keyboardWindow());
    w->showKeyboard(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readOption(options, "keyboard") == true; }));
    w->close();  // the drill ends with the keyboard open
  }
  {
    auto w = start(lesson, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->keyboardWindow() != nullptr; }));
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("mnuKeyboard"))->isChecked());
    // Closed by its own close box.
    w->keyboardWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readOption(options, "keyboard") == false; }));
    EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("mnuKeyboard"))->isChecked());
  }
  {
    auto w = start(lesson, options);
    QTest::qWait(300);
    EXPECT_FALSE(w->keyboardWindow());
  }
}

}  // namespace
}  // namespace keyloft
