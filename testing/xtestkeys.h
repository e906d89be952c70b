#pragma once
// Keys pressed through the X server's XTest extension by key code, on a
// connection of the test's own: the server turns them into characters with
// the layout it has now, as it does a student's keys. Qt-free, so no X11
// header reaches a test that includes Qt.
namespace suitetest {

// Presses (down) or releases a key; false when there is no X server to ask.
bool xtestKey(int keycode, bool down);

// Presses the keys one after another and releases them in the opposite order.
bool xtestChord(const int* keycodes, int count);

}  // namespace suitetest
