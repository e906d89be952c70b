#pragma once
// Caps Lock as the drill needs it. Where the window system lets a program
// change the keyboard's lock state (X11), these act on it; elsewhere (the
// offscreen platform of the tests) they do nothing.
namespace capslock {

// Whether Caps Lock is toggled on.
bool isOn();
// Whether the Caps Lock key is being held down right now.
bool isHeldDown();
// Switches Caps Lock off system-wide when it is on and its key is not held
// down; otherwise leaves it alone.
void releaseIfToggled();
// Switches the toggle off at once, held key or not: the key-down of Caps Lock
// during the drill, so the letters after it arrive unshifted.
void clearToggle();

// The Xlib side, in a source file of its own because X11's headers define
// macros (Bool, None, KeyPress ...) that clash with Qt's names. The display
// is Xlib's, passed as an opaque pointer.
namespace x11 {
bool lockOn(void* display);
bool lockKeyDown(void* display);
void unlock(void* display);
// Turns the lock on; for tests that need a keyboard in that state.
void lock(void* display);
}  // namespace x11

}  // namespace capslock
