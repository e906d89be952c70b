#include "keymap.h"

#include "codepage.h"

namespace keyloft {

std::vector<int> typedCodes(const QKeyEvent& event) {
  const auto mods = event.modifiers();
  const int key = event.key();
  const bool ctrl = mods.testFlag(Qt::ControlModifier), alt = mods.testFlag(Qt::AltModifier);
  // Alt without Ctrl makes a menu key, which types nothing (Ctrl+Alt is
  // AltGr on Windows, whose text is typed).
  if (alt && !ctrl) return {};
  if (ctrl && !alt) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return {key - Qt::Key_A + 1};
    // X11 turns Ctrl+Space into 0 and Ctrl+digit into control codes;
    // Windows types a space for the one and nothing for the others.
    if (key == Qt::Key_Space) return {' '};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return {};
  }
  if (key == Qt::Key_Delete) return {};
  return committedCodes(event.text());
}

std::vector<int> committedCodes(const QString& text) {
  std::vector<int> codes;
  for (char32_t ch : text.toUcs4()) codes.push_back(codepage::fromUnicode(ch));
  return codes;
}

}  // namespace keyloft
