#pragma once
// Qt's key events in the terms the drill form takes, as Windows delivers
// them: a virtual-key code and the Shift 1 / Ctrl 2 / Alt 4 mask for the
// key-down, and the code-page byte of each character the key types.
#include <QKeyEvent>
#include <vector>

namespace keyloft {

// The virtual-key code of a Qt key; 0 for a key that has none. Shifted
// symbols map to the key they are on (a US layout): '!' is the key of '1'.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

int shiftMask(Qt::KeyboardModifiers modifiers);

// The character codes a key press types, in order: code-page bytes, -1 for a
// character outside the page. Ctrl+letter types its control code 1-26 and
// Delete types nothing, as on Windows, whatever text the platform attached.
std::vector<int> typedCodes(const QKeyEvent& event);

}  // namespace keyloft
