#pragma once
// What a screen reader learns of the drill's boards: each board is a
// painted widget, so Qt knows nothing of its cells. This gives every board
// an accessible object with the text interface, its text the characters the
// board shows, and announce() sends a text change when that text moved on
// (the window calls it after each handler, so after each judged key).
// The music button, a painted widget too, is a button with a press action,
// and the input box an editable text.
// Nothing here runs until an assistive technology turns accessibility on.
#include <QString>

namespace keyloft {

class BoardWidget;

// Makes Qt ask this for those widgets' accessible objects; once per program.
void installDrillAccessibility();

// The text a board shows, blank cells as spaces, with the blanks at its end left off.
QString boardText(const BoardWidget& board);

// Sends a text change for the board when its text differs from the last one sent.
void announceBoard(BoardWidget& board);

}  // namespace keyloft
