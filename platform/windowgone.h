#pragma once
// A main window that another client destroys (as `xdotool windowclose`
// does) leaves Qt believing it is still shown: the program would run on with
// no window, and Keyloft would keep its single-copy lock. The program ends
// instead.
class QWidget;

namespace windowgone {

// Ends the application's event loop when the native window of `window` is
// destroyed behind Qt's back. Only the X11 platform reports it; elsewhere
// this does nothing.
void endWhenDestroyed(QWidget& window);

}  // namespace windowgone
