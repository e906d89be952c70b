// The Windows side of windowcaption.h: the caption Qt gave the window's
// handle, replaced by an empty one.
#include <windows.h>

#include <QWidget>

#include "windowcaption.h"

namespace windowcaption {

void clearNativeName(QWidget& window) {
  SetWindowTextW(reinterpret_cast<HWND>(window.internalWinId()), L"");
}

}  // namespace windowcaption
