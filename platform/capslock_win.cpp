// Caps Lock on Windows through the thread's keyboard state, and a synthetic
// press and release of the key to switch the toggle off system-wide (there
// is no call that sets a lock state directly).
#include <windows.h>

#include "capslock.h"

namespace capslock {

namespace {

// One byte per virtual-key code: the low bit the toggle, the high bit the
// key held down.
struct KeyboardState {
  BYTE keys[256] = {};
  KeyboardState() { GetKeyboardState(keys); }
};

}  // namespace

bool isOn() {
  return (KeyboardState().keys[VK_CAPITAL] & 0x01) != 0;
}

bool isHeldDown() {
  return (KeyboardState().keys[VK_CAPITAL] & 0x80) != 0;
}

void releaseIfToggled() {
  // Exactly "toggled, not held": a held key is the student's own doing.
  if (KeyboardState().keys[VK_CAPITAL] != 0x01) return;
  keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void clearToggle() {
  // The program's own input only: the letters after the key arrive unshifted.
  KeyboardState state;
  state.keys[VK_CAPITAL] = 0;
  SetKeyboardState(state.keys);
}

}  // namespace capslock
