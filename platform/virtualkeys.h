#pragma once
// Qt's keys as Windows names them: the virtual-key code and the Shift 1 /
// Ctrl 2 / Alt 4 mask that key-down handlers of both programs take. One map,
// so the drill and the media strip report the same key the same way.
#include <Qt>

namespace vkeys {

// The virtual-key code of a Qt key; 0 for a key that has none. A shifted
// symbol is the key it is on (a US layout): '!' is the key of '1'. With the
// keypad modifier the number pad's digits and operators have codes of their own.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

int shiftMask(Qt::KeyboardModifiers modifiers);

}  // namespace vkeys
