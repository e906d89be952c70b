#include "keyrepeat.h"

namespace keyrepeat {

// Windows reports a held key as repeated presses and one release already.
bool makeDetectable() {
  return true;
}

}  // namespace keyrepeat
