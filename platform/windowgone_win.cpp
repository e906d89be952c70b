#include "windowgone.h"

namespace windowgone {

// On Windows only the thread that made a window can destroy it, so no other
// program can take the window away behind Qt's back.
void endWhenDestroyed(QWidget&) {}

}  // namespace windowgone
