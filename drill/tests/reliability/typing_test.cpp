// The largest lesson the drill takes, 101 rows of 39 characters, typed into
// the window on the offscreen platform with real key events, back to back
// and far faster than any typist, to the end of the lesson.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>

#include "controls.h"
#include "dialogs.h"
#include "inputbox.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// The characters the rows are made of, each with the key that types it.
struct Key {
  char ch;
  int qtKey;
  Qt::KeyboardModifiers mods;
};
const Key kKeys[] = {{'a', Qt::Key_A, Qt::NoModifier},         {'s', Qt::Key_S, Qt::NoModifier},
                     {'d', Qt::Key_D, Qt::NoModifier},         {'f', Qt::Key_F, Qt::NoModifier},
                     {'J', Qt::Key_J, Qt::ShiftModifier},      {'K', Qt::Key_K, Qt::ShiftModifier},
                     {' ', Qt::Key_Space, Qt::NoModifier},     {';', Qt::Key_Semicolon, Qt::NoModifier},
                     {'7', Qt::Key_7, Qt::NoModifier},         {'&', Qt::Key_Ampersand, Qt::ShiftModifier},
                     {'\xE9', Qt::Key_Eacute, Qt::NoModifier}, {'.', Qt::Key_Period, Qt::NoModifier},
                     {'l', Qt::Key_L, Qt::NoModifier}};
// Typed where a wrong key is wanted; no row holds it.
const Key kWrong{'#', Qt::Key_NumberSign, Qt::ShiftModifier};

const Key& keyFor(char ch) {
  for (const Key& k : kKeys)
    if (k.ch == ch) return k;
  return kWrong;
}

void typeKey(QWidget* box, const Key& k) {
  const QString text = QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(k.ch))));
  QKeyEvent press(QEvent::KeyPress, k.qtKey, k.mods, text);
  QApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, k.qtKey, k.mods, text);
  QApplication::sendEvent(box, &release);
}

std::string shown(const keyloft::Board& b, int from = 0, int to = -1) {
  std::string s;
  const int end = to < 0 ? b.size() : to;
  for (int i = from; i < end; ++i) s += keyloft::shownText(b.cell(i).caption);
  return s;
}

TEST(KeyloftTyping, LargestLessonTypedToItsEndWithRealKeyEvents) {
  const suitetest::Session session(suitetest::Session::Boxes::Fail);
  std::vector<std::string> rows;
  for (int r = 0; r < 101; ++r) {
    std::string row;
    for (int i = 0; i < 39; ++i) row.push_back(kKeys[(r * 7 + i * 3 + i / 5) % std::size(kKeys)].ch);
    rows.push_back(row);
  }
  const suitetest::LessonFolder folder({.title = "Typing soak\r\n",
                                        .guides = "",
                                        .lesson = suitetest::crlfLines(rows),
                                        .flash = "1\r\n2\r\n3\r\n4\r\n5\r\n",
                                        .ending = "a\r\nb\r\n"});
  const fs::path& root = folder.path();

  keyloft::KeyloftWindow window;
  ASSERT_FALSE(window.startUp(root).has_value());
  auto* box = window.findChild<keyloft::InputBox*>(QStringLiteral("textBox2"));
  ASSERT_NE(box, nullptr);
  box->setFocus();
  const keyloft::frmKeyloft& form = window.form();

  int right = 0, wrong = 0;
  for (int r = 0; r < 101; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    ASSERT_EQ(shown(form.lblFromCoach7, 0, 39), row) << "row " << r << " on the board";
    std::vector<bool> ok;
    for (int i = 0; i < 39; ++i) {
      // Every 17th key of the lesson is wrong.
      const bool typeWrong = (r * 39 + i) % 17 == 16;
      typeKey(box, typeWrong ? kWrong : keyFor(row[static_cast<std::size_t>(i)]));
      ok.push_back(!typeWrong);
      (typeWrong ? wrong : right)++;
      if (i != 37) continue;
      // Before the row's last key: the typed cells in their colours, the marker on the next.
      for (int c = 0; c < 38; ++c) {
        const auto& cell = form.lblFromStudent8.cell(c);
        EXPECT_EQ(
            keyloft::shownText(cell.caption),
            std::string(1, ok[static_cast<std::size_t>(c)] ? row[static_cast<std::size_t>(c)] : kWrong.ch))
            << "row " << r << " cell " << c;
        EXPECT_EQ(cell.backColour,
                  ok[static_cast<std::size_t>(c)] ? keyloft::colours::green : keyloft::colours::deepPink)
            << "row " << r << " cell " << c;
      }
      EXPECT_EQ(form.lblFromStudent8.cell(38).backColour, keyloft::colours::lightGreen);
      EXPECT_TRUE(form.lblFromStudent8.cell(38).border);
    }
    ASSERT_FALSE(HasFailure()) << "stopped at row " << r;
  }
  QCoreApplication::processEvents();

  EXPECT_FALSE(form.coach.KB_ActiveFlag);
  EXPECT_EQ(form.coach.Counter_2, right);
  EXPECT_EQ(form.coach.Counter_1, wrong);
  EXPECT_EQ(right + wrong, 101 * 39);
  EXPECT_EQ(form.rowsDone, 100);
  for (int c = 0; c < 41; ++c) {
    EXPECT_EQ(form.lblFromCoach7.cell(c).caption, " ") << "lesson cell " << c;
    EXPECT_EQ(form.lblFromCoach7.cell(c).backColour, keyloft::colours::darkGreen) << "lesson cell " << c;
    EXPECT_EQ(form.lblFromStudent8.cell(c).caption, " ") << "typed cell " << c;
    EXPECT_EQ(form.lblFromStudent8.cell(c).backColour, keyloft::colours::grey) << "typed cell " << c;
    EXPECT_FALSE(form.lblFromStudent8.cell(c).border) << "typed cell " << c;
  }
  // 3708 of 3939 right: 94.1 per cent.
  const std::string score =
      "Your Score: 94% correct  (" + std::to_string(right) + " Right / " + std::to_string(wrong) + " Wrong)";
  EXPECT_EQ(shown(form.lblMessage1).substr(0, score.size()), score);
  EXPECT_EQ(shown(form.lblMessage1).substr(score.size()), std::string(70 - score.size(), ' '));
  EXPECT_EQ(shown(form.lblMessage0).substr(0, 46), "Choose Quit, and repeat the drill if necessary");
  EXPECT_FALSE(form.Timer3.running);
  EXPECT_TRUE(form.Timer2.running);

  auto* strip = window.findChild<keyloft::ProgressFrame*>(QStringLiteral("picProgress"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->stripWidth(), 297 * 15.0);
  EXPECT_EQ(strip->stripRect().width(), strip->contentsRect().width());
}

// Closing the window while the input box has the focus: the box loses the
// focus as its parent takes it apart, and nothing may touch a control that
// is already gone (the sanitized build sees it).
TEST(KeyloftTyping, WindowClosesWhileTheInputBoxHasTheFocus) {
  const suitetest::Session session;
  const suitetest::LessonFolder folder(
      {.title = "", .guides = "", .lesson = "asdf\r\n", .flash = "", .ending = ""});
  const fs::path& root = folder.path();
  auto window = std::make_unique<keyloft::KeyloftWindow>();
  ASSERT_FALSE(window->startUp(root).has_value());
  auto* box = window->findChild<keyloft::InputBox*>(QStringLiteral("textBox2"));
  ASSERT_NE(box, nullptr);
  QCoreApplication::processEvents();  // the window becomes the active one
  box->setFocus();
  ASSERT_TRUE(box->hasFocus());
  typeKey(box, keyFor('a'));  // the stopwatch runs, so losing the focus has work to do
  ASSERT_TRUE(window->form().Timer3.running);
  window.reset();
}

}  // namespace
