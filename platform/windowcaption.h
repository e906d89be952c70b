#pragma once
// A top-level window's caption exactly as the program gives it, an empty one
// included: behind an empty title Qt puts the program's name in the title
// bar (its fallback in every window system plugin). On X11 the name the
// window manager shows is set empty again; on Wayland the compositor keeps
// Qt's name.
#include <QString>

class QWidget;

namespace windowcaption {

// The window's title, and its native name when the title is empty.
void set(QWidget& window, const QString& caption);

// After Qt made the window's native window anew (QEvent::WinIdChange), which
// takes Qt's fallback name again.
void reapply(QWidget& window);

// Empties the name the window system shows for the window's native window
// (one source per system).
void clearNativeName(QWidget& window);

}  // namespace windowcaption
