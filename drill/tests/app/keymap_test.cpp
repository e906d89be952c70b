// Qt keys in the terms of the drill's key handlers: virtual keys and the
// modifier mask for the key-down, code-page bytes for the key press.
#include "keymap.h"

#include <gtest/gtest.h>

namespace keyloft {
namespace {

struct VkCase {
  int qtKey;
  Qt::KeyboardModifiers mods;
  int vk;
};

TEST(KeyMap, VirtualKeys) {
  const VkCase cases[] = {
      // The keys the key-down filter looks at.
      {Qt::Key_Space, Qt::ShiftModifier, 32},
      {Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, 82},
      {Qt::Key_Left, {}, 37},
      {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Escape, {}, 27},
      {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_F1, {}, 112},
      {Qt::Key_CapsLock, {}, 20},
      // Letters are the same key in either case; shifted symbols are the key they are on.
      {Qt::Key_A, Qt::ShiftModifier, 65},
      {Qt::Key_Z, {}, 90},
      {Qt::Key_7, {}, 55},
      {Qt::Key_Ampersand, Qt::ShiftModifier, 55},
      {Qt::Key_ParenRight, Qt::ShiftModifier, 48},
      {Qt::Key_Colon, Qt::ShiftModifier, 186},
      {Qt::Key_Question, Qt::ShiftModifier, 191},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
      {Qt::Key_F12, {}, 123},
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9},
      // The number pad has codes of its own.
      {Qt::Key_5, Qt::KeypadModifier, 101},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Left, Qt::KeypadModifier, 37},
      {Qt::Key_Adiaeresis, {}, 0},
  };
  for (const VkCase& c : cases) EXPECT_EQ(virtualKey(c.qtKey, c.mods), c.vk) << std::hex << c.qtKey;
}

TEST(KeyMap, ModifierMask) {
  EXPECT_EQ(shiftMask({}), 0);
  EXPECT_EQ(shiftMask(Qt::ShiftModifier), 1);
  EXPECT_EQ(shiftMask(Qt::ControlModifier | Qt::AltModifier), 6);
  EXPECT_EQ(shiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier), 7);
}

struct TypedCase {
  int qtKey;
  Qt::KeyboardModifiers mods;
  QString text;
  std::vector<int> codes;
};

TEST(KeyMap, TypedCharacterCodes) {
  const TypedCase cases[] = {
      {Qt::Key_A, {}, QStringLiteral("a"), {97}},
      {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), {65}},
      {Qt::Key_Escape, {}, QStringLiteral("\x1b"), {27}},
      {Qt::Key_Backspace, {}, QStringLiteral("\b"), {8}},
      {Qt::Key_Return, {}, QStringLiteral("\r"), {13}},
      {Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "), {32}},
      // Ctrl+letter types its control code whatever text came with it.
      {Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"), {3}},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(), {26}},
      // Ctrl+Alt is AltGr on Windows: its text is typed as it is.
      {Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0x20AC)), {0x80}},
      {Qt::Key_Delete, {}, QStringLiteral("\x7f"), {}},
      {Qt::Key_Left, {}, QString(), {}},
      {Qt::Key_Eacute, {}, QString(QChar(0xE9)), {0xE9}},
      {Qt::Key_unknown, {}, QString(QChar(0x3A9)), {-1}},
      // A character beyond the 16-bit range is one key press, outside the page.
      {Qt::Key_unknown, {}, QString::fromUcs4(U"\U0001F600"), {-1}},
      {Qt::Key_unknown, {}, QStringLiteral("ab"), {97, 98}},
  };
  for (const TypedCase& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
    EXPECT_EQ(typedCodes(e), c.codes) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace keyloft
