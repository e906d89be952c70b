#pragma once
// A held key as Windows reports it: repeated presses and one release. X11
// by default repeats a held key as release + press pairs, and Qt can tell
// such a release from a real one only when the press is already queued as
// it reads the release, which fails on a busy machine. XKB's detectable
// auto-repeat asks the server to send the repeated presses alone.
namespace keyrepeat {

// Turns it on for the program's own X connection; true when the server
// took it. Does nothing, and returns false, off X11.
bool makeDetectable();

namespace x11 {
// The Xlib side, in a source file of its own for X11's macros.
bool setDetectable(void* display);
}  // namespace x11

}  // namespace keyrepeat
