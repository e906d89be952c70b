/*
 * Reads and changes the lock state of the core keyboard through Xlib and XKB. Both changes go
 * through setLock, whose mask leaves the other modifiers alone.
 */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "capslock.h"

namespace capslock::x11 {
namespace {

Display* dpy(void* display) {
  return static_cast<Display*>(display);
}

void setLock(void* display, unsigned int value) {
  XkbLockModifiers(dpy(display), XkbUseCoreKbd, LockMask, value);
  // Applied before the next key event is read, so that key sees the new state.
  XSync(dpy(display), False);
}

}  // namespace

bool lockOn(void* display) {
  XkbStateRec state{};
  if (XkbGetState(dpy(display), XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

bool lockKeyDown(void* display) {
  const KeyCode code = XKeysymToKeycode(dpy(display), XK_Caps_Lock);
  // No key is mapped to Caps Lock, so none can be down.
  if (code == 0) return false;
  char keys[32] = {};
  XQueryKeymap(dpy(display), keys);
  // One bit per key code: code 66 is bit 2 of byte 8.
  return (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1;
}

void unlock(void* display) {
  setLock(display, 0);
}

void lock(void* display) {
  setLock(display, LockMask);
}

}  // namespace capslock::x11
