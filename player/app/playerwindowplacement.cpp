// Where the window stands and how tall it is: the outer heights the form
// asks for, kept as the window system's frame comes and changes, centring,
// and the maximise a window manager may impose undone.
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "mediastrip.h"
#include "playergeometry.h"
#include "playerwindow.h"
#include "windowframe.h"

namespace chapterview {

QMargins PlayerWindow::frame() const {
  return windowframe::of(*this);
}

// The frame's corner at (left, top), with the frame as the window system has
// it now: Qt's frame-inclusive move() counts the frame Qt last heard of.
void PlayerWindow::placeFrame(int left, int top) {
  const QMargins m = frame();
  setGeometry(QRect(QPoint(left + m.left(), top + m.top()), size()));
}

void PlayerWindow::applyOuterHeight() {
  QMargins m = frame();
  frameUsed_ = m.top() + m.bottom();
  if (!isMaximized() && !m.isNull()) normalFrame_ = frameUsed_;
  if (form_.outerHeight) resize(width(), clientHeightFor(*form_.outerHeight, frameUsed_));
  const bool shown = form_.playerShown();
  Shape1->setVisible(shown);
  wmp->setVisible(shown);
}

// The window has no maximise button, but a window manager may offer one
// anyway: a maximised window goes back to its own size at once. The window
// manager may tell of the state before or after it resizes, and may take
// the way back as it comes, so a window left as wide as its screen after
// that goes back too.
void PlayerWindow::undoMaximise() {
  // Maximised, whether or not the window manager has told so yet: only the
  // frame it had before counts until that frame is back. Decided first: the
  // state change below is handled before it returns.
  const bool restore = normalFrame_ > 0;
  restoring_ = restore;
  if (isMaximized()) setWindowState(windowState() & ~Qt::WindowMaximized);
  const int w =
      normal_.isValid() && screen() && frameGeometry().width() >= screen()->availableGeometry().width()
          ? normal_.width()
          : width();
  if (restore) {
    frameUsed_ = normalFrame_;
    if (form_.outerHeight) resize(w, clientHeightFor(*form_.outerHeight, frameUsed_));
  } else {
    resize(w, height());
    applyOuterHeight();
  }
  // The window manager may give the frame back later than the window, and
  // a frame that changes alone brings the window no event: looked at again.
  for (int ms : {250, 1000, 3000}) QTimer::singleShot(ms, this, &PlayerWindow::recheckFrame);
}

void PlayerWindow::recheckFrame() {
  if (isMinimized() || isMaximized()) return;
  const QMargins m = frame();
  if (m.isNull() || m.top() + m.bottom() == frameUsed_) return;
  restoring_ = false;
  applyOuterHeight();
}

void PlayerWindow::centreOnScreen() {
  if (!screen()) return;  // no screen attached: nothing to centre on
  QRect s = screen()->geometry();
  QRect f = geometry().marginsAdded(frame());
  placeFrame(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height()) / 2);
}

// The screen's full height, taskbar included, against the outer height as
// it stands now; the left edge stays where the user put it.
void PlayerWindow::centreVertically() {
  if (!screen()) return;
  const float screenHeight = static_cast<float>(screen()->geometry().height() * formUnitsPerPixel);
  const QRect outer = geometry().marginsAdded(frame());
  const float windowHeight = static_cast<float>(outer.height() * formUnitsPerPixel);
  const float top = centredTop(screenHeight, windowHeight);
  lastTop_ = top;
  placeFrame(outer.x(), screen()->geometry().y() + static_cast<int>(std::lround(top / formUnitsPerPixel)));
}

bool PlayerWindow::event(QEvent* e) {
  bool handled = QMainWindow::event(e);
  if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && windowState() == Qt::WindowNoState &&
      screen() && frameGeometry().width() < screen()->availableGeometry().width())
    normal_ = geometry();
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    // A window manager that frames the window without moving it (weston's,
    // for Xwayland) sends none of the above; the focus it then gives comes
    // after the frame.
    case QEvent::WindowActivate: {
      const bool maximised =
          screen() && (isMaximized() || frameGeometry().width() >= screen()->availableGeometry().width());
      if ((e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize) && !isMinimized() &&
          maximised) {
        // Not inside the change itself: the window system is still applying it.
        QTimer::singleShot(0, this, &PlayerWindow::undoMaximise);
      }
      // A maximised window's frame is not its own, even before the window
      // manager has told of the state (its size and frame may come first).
      if (isMinimized() || maximised) break;
      QMargins m = frame();
      // No frame at all is a passing state (unmapped, minimised), not a new one.
      if (m.isNull()) break;
      // Coming back from maximised, only the unmaximised frame counts.
      if (restoring_) {
        if (m.top() + m.bottom() != normalFrame_) break;
        restoring_ = false;
      }
      if (m.top() + m.bottom() == frameUsed_) break;
      // The frame arrived or changed: the outer height, and the placing we
      // did just before, were computed without it. Later frame changes only
      // fix the height and leave the window where the user has it.
      applyOuterHeight();
      switch (form_.placementAfterFrameChange()) {
        case chapterview::Placement::Centred:
          centreOnScreen();
          break;
        case chapterview::Placement::Vertical:
          centreVertically();
          break;
        case chapterview::Placement::None:
          break;
      }
      break;
    }
    default:
      break;
  }
  return handled;
}

}  // namespace chapterview
