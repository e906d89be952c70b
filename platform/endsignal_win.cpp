// Windows ends a program at log-off or shut-down with WM_QUERYENDSESSION, then
// WM_ENDSESSION to each of its top-level windows, and ends the process as soon
// as WM_ENDSESSION is answered: what is kept must be kept before that answer.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include "endsignal.h"

namespace endsignal {

namespace {

// A child of the context, so it goes with it; its base takes it off the
// application's filters then.
class EndSessionFilter : public QObject, public QAbstractNativeEventFilter {
 public:
  EndSessionFilter(QObject* context, std::function<void()> onEnd)
      : QObject(context), onEnd_(std::move(onEnd)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG" || done_) return false;
    const auto* msg = static_cast<const MSG*>(message);
    // wParam false: another program refused, and the session goes on.
    if (msg->message != WM_ENDSESSION || msg->wParam == FALSE) return false;
    // Once, although every window of the program hears it; run here and now,
    // since the process may be gone before a queued call would run.
    done_ = true;
    onEnd_();
    return false;
  }

 private:
  std::function<void()> onEnd_;
  bool done_ = false;
};

}  // namespace

bool install(QObject* context, std::function<void()> onEnd) {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  app->installNativeEventFilter(new EndSessionFilter(context, std::move(onEnd)));
  return true;
}

}  // namespace endsignal
