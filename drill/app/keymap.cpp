/*
 * Turns key events and committed text into code-page codes, both ending in one conversion per
 * Unicode character.
 */
#include "keymap.h"

#include "codepage.h"

namespace keyloft {

std::vector<int> typedCodes(const QKeyEvent& event) {
  const auto mods = event.modifiers();
  const int key = event.key();
  // Ctrl+Alt falls through to the text, because AltGr can arrive as that pair. Ctrl+C gives 67 -
  // 65 + 1 = 3.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return {key - Qt::Key_A + 1};
  if (key == Qt::Key_Delete) return {};
  return committedCodes(event.text());
}

std::vector<int> committedCodes(const QString& text) {
  std::vector<int> codes;
  for (char32_t ch : text.toUcs4()) codes.push_back(codepage::fromUnicode(ch));
  return codes;
}

}  // namespace keyloft
