#pragma once
// The X connection Qt's xcb platform holds, for the keyboard services that
// talk to the X server directly. Xlib's Display*, passed as an opaque pointer
// so no X11 header (and its macros) reaches the callers.
namespace xdisplay {

// Nothing on any platform but xcb (offscreen, Wayland).
void* current();

}  // namespace xdisplay
