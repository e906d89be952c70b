#pragma once
// The frame a window manager put around a top-level window, as the window
// system has it now. Qt's own figure (QWindow::frameMargins) is refreshed
// only when the window is configured; weston's window manager for Xwayland
// frames a new window without configuring it, so Qt would go on counting no
// frame until the window is first resized.
#include <QMargins>

class QWidget;

namespace windowframe {

// On X11 asked of the server; elsewhere Qt's figure.
QMargins of(const QWidget& window);

namespace x11 {
// Xlib's display, as an opaque pointer, and the window's id: X11's headers
// stay in a source file of their own, their macros clash with Qt's names.
QMargins margins(void* display, unsigned long window);
}  // namespace x11

}  // namespace windowframe
