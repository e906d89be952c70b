#include "inputorder.h"

// Qt's platform interface: the one place the queue of window-system events
// is reachable. Kept to this file.
#include <qpa/qwindowsysteminterface.h>

namespace inputorder {

void deliverQueued() {
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace inputorder
