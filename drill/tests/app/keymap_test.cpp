// The characters of key and input-method events as code-page bytes for the
// drill's key press.
#include "keymap.h"

#include <gtest/gtest.h>

namespace keyloft {
namespace {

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
      // X11's own control codes for Ctrl+Space and Ctrl+digit are not Windows'.
      {Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)), {32}},
      {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0)), {32}},
      {Qt::Key_3, Qt::ControlModifier, QStringLiteral("\x1b"), {}},
      // Alt+key is a menu key.
      {Qt::Key_H, Qt::AltModifier, QStringLiteral("h"), {}},
      {Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("H"), {}},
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
