// The X11 side of windowgone.h, in a file of its own for the X headers.
#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "windowgone.h"

namespace windowgone {
namespace {

// A child of the window, so it goes with it; its base takes it off the
// application's filters then.
class DestroyWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit DestroyWatch(QWidget& window) : QObject(&window), window_(&window) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt itself replaces a native window when its flags change; the old one's
    // end is no news then, since the widget already has its new one.
    if (window_->internalWinId() != 0 && destroyed->window == window_->internalWinId())
      QCoreApplication::exit(0);
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

void endWhenDestroyed(QWidget& window) {
  QCoreApplication::instance()->installNativeEventFilter(new DestroyWatch(window));
}

}  // namespace windowgone
