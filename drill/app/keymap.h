#pragma once
// The characters of Qt's key and input-method events as the drill's key
// press takes them: the code-page byte of each typed character, as Windows
// delivers it. The key codes of the key-down are the platform's one map
// (virtualkeys.h).
#include <QKeyEvent>
#include <vector>

namespace keyloft {

// The character codes a key press types, in order: code-page bytes, -1 for a
// character outside the page. As on Windows, whatever text the platform
// attached: Ctrl+letter types its control code 1-26, Ctrl+Space a space,
// and Ctrl+digit, Alt+key (a menu key) and Delete type nothing.
std::vector<int> typedCodes(const QKeyEvent& event);

// The codes of text an input method committed (a dead key, Compose): each
// character is typed once, as if its own key had been pressed.
std::vector<int> committedCodes(const QString& text);

}  // namespace keyloft
