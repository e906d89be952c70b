#pragma once
// The boards' colours as Qt paints them.
#include <QColor>

#include "board.h"

namespace keyloft {

inline QColor toQColor(Colour c) {
  return QColor(red(c), greenOf(c), blueOf(c));
}

}  // namespace keyloft
