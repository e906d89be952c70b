// The input box looks, pixel for pixel, as a line edit of the same size,
// palette and font looks after the same keys and input-method events, the
// drill window's selection of the last character included; and it holds
// what those leave, the text an input method commits among them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <vector>

#include "inputbox.h"
#include "patience.h"

namespace keyloft {
namespace {

// One step on both widgets, given as the drill window gives it: a key that
// has a text selects what the box holds first.
struct Step {
  enum Kind { Key, Preedit, Commit } kind;
  Qt::Key key = Qt::Key_unknown;
  QString text;
};

Step key(Qt::Key k, const QString& text = {}) {
  return {Step::Key, k, text};
}
Step preedit(const QString& text) {
  return {Step::Preedit, Qt::Key_unknown, text};
}
Step commit(const QString& text) {
  return {Step::Commit, Qt::Key_unknown, text};
}

template <class Box>
void apply(Box& box, const Step& s) {
  if (s.kind == Step::Key) {
    // Esc, Backspace and the like carry their control character, as from a keyboard.
    const char control = QTest::keyToAscii(s.key);
    const QString text = !s.text.isEmpty() ? s.text : control ? QString(QLatin1Char(control)) : QString();
    if (!text.isEmpty()) box.selectAll();
    QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, s.key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &release);
    return;
  }
  QList<QInputMethodEvent::Attribute> attributes;
  QString pre;
  if (s.kind == Step::Preedit) {
    pre = s.text;
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, static_cast<int>(pre.size()),
                                               underlined)
               << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(pre.size()), 1);
  } else {
    box.selectAll();
  }
  QInputMethodEvent event(pre, attributes);
  if (s.kind == Step::Commit) event.setCommitString(s.text);
  QApplication::sendEvent(&box, &event);
}

// The drill's palette (black on white, the selection not shown) and the
// desktop's default, where a selection shows.
QPalette drillPalette() {
  QPalette pal = QApplication::palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Highlight})
      pal.setColor(group, role, Qt::white);
    for (const auto role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText})
      pal.setColor(group, role, Qt::black);
  }
  return pal;
}

// Each widget alone in an active window of its own, so it has the focus.
template <class Box>
QImage lookAfter(const std::vector<Step>& steps, const QPalette& pal, bool thenUnfocused) {
  QWidget window;
  window.resize(60, 40);
  auto* box = new Box(&window);
  box->setGeometry(10, 5, 17, 25);
  box->setPalette(pal);
  box->setAutoFillBackground(true);
  auto* other = new QWidget(&window);
  other->setFocusPolicy(Qt::StrongFocus);
  other->setGeometry(40, 5, 10, 10);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window, suitetest::patienceMs)) return {};
  box->setFocus();
  for (const Step& s : steps) apply(*box, s);
  if (thenUnfocused) other->setFocus();
  return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool thenUnfocused = false;
};

TEST(InputBox, LooksAsALineEditAfterTheSameInput) {
  const Case cases[] = {
      {"empty, with the focus", {}},
      {"a narrow letter", {key(Qt::Key_F, QStringLiteral("f"))}},
      {"a wide letter, scrolled to show the caret", {key(Qt::Key_W, QStringLiteral("W"))}},
      {"the last of several", {key(Qt::Key_A, QStringLiteral("a")), key(Qt::Key_M, QStringLiteral("m"))}},
      {"a space", {key(Qt::Key_Space, QStringLiteral(" "))}},
      {"the caret moved before the letter", {key(Qt::Key_D, QStringLiteral("d")), key(Qt::Key_Left)}},
      {"Backspace empties it", {key(Qt::Key_D, QStringLiteral("d")), key(Qt::Key_Backspace)}},
      {"Esc leaves the letter selected", {key(Qt::Key_M, QStringLiteral("m")), key(Qt::Key_Escape)}},
      {"Esc, then the caret moved",
       {key(Qt::Key_M, QStringLiteral("m")), key(Qt::Key_Escape), key(Qt::Key_Left)}},
      {"a composition under way", {key(Qt::Key_A, QStringLiteral("a")), preedit(QStringLiteral("n"))}},
      {"a committed character", {preedit(QStringLiteral("e")), commit(QStringLiteral("\u00EA"))}},
      {"without the focus", {key(Qt::Key_K, QStringLiteral("k"))}, true},
  };
  for (const QPalette& pal : {drillPalette(), QApplication::palette()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const QImage edit = lookAfter<QLineEdit>(c.steps, pal, c.thenUnfocused);
      const QImage box = lookAfter<InputBox>(c.steps, pal, c.thenUnfocused);
      ASSERT_FALSE(edit.isNull());
      EXPECT_EQ(box, edit);
    }
  }
}

// What the window's keys and commits leave in the box: the last character,
// never a growing text.
TEST(InputBox, HoldsTheLastCharacterTypedOrCommitted) {
  InputBox box(nullptr);
  apply(box, key(Qt::Key_A, QStringLiteral("a")));
  apply(box, key(Qt::Key_B, QStringLiteral("b")));
  EXPECT_EQ(box.text(), QStringLiteral("b"));
  apply(box, preedit(QStringLiteral("e")));
  EXPECT_EQ(box.text(), QStringLiteral("b"));
  EXPECT_EQ(box.preeditText(), QStringLiteral("e"));
  apply(box, commit(QStringLiteral("\u00EA")));
  EXPECT_EQ(box.text(), QStringLiteral("\u00EA"));
  EXPECT_TRUE(box.preeditText().isEmpty());
  apply(box, key(Qt::Key_Escape));
  EXPECT_EQ(box.text(), QStringLiteral("\u00EA"));
  apply(box, key(Qt::Key_Backspace));
  EXPECT_TRUE(box.text().isEmpty());
  EXPECT_TRUE(box.inputMethodQuery(Qt::ImEnabled).toBool()) << "input methods would pass the box by";
}

}  // namespace
}  // namespace keyloft
