// The drill window's events, each mapped to one call on the form.
#include "keyloftwindow.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "inputbox.h"
#include "inputorder.h"
#include "keymap.h"
#include "virtualkeys.h"
#include "windowcaption.h"

namespace keyloft {

bool KeyloftWindow::inputBoxKey(QKeyEvent* key, bool fromInputBox) {
  const int vk = vkeys::virtualKey(key->key(), key->modifiers());
  const int mask = vkeys::shiftMask(key->modifiers());
  if (key->type() == QEvent::KeyPress) {
    handle([&](frmKeyloft& f) {
      f.keyDown(vk, mask);
      if (fromInputBox)
        for (int code : typedCodes(*key)) pressKey(f, code);
    });
    // Alt+key is a menu key: its text never reaches the box.
    const auto mods = key->modifiers();
    if (mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier) && !key->text().isEmpty())
      return fromInputBox;
    // The box gets the character too, in place of the one it holds, which
    // nothing reads: it keeps the last one only.
    if (fromInputBox && !key->text().isEmpty()) textBox2_->selectAll();
    // Tab stays in the input box instead of moving the focus on.
    return fromInputBox && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
  }
  // The release half of an X11 auto-repeat: Windows has none, and it would
  // end the repeat guard between the repeats.
  if (key->isAutoRepeat()) return false;
  handle([&](frmKeyloft& f) {
    f.keyUp(vk, mask);
    if (fromInputBox) f.textBox2KeyUp(vk, mask);
  });
  return false;
}

void KeyloftWindow::inputBoxCommit(const QInputMethodEvent& event) {
  const std::vector<int> codes = committedCodes(event.commitString());
  if (codes.empty()) return;
  // Keys read before the composition's last key are judged first.
  inputorder::deliverQueued();
  if (closing_) return;
  // The keys that composed it never reached the box, so their key-down did
  // not either: the last key the form saw may still block. On Windows the
  // character's own key-down comes first and clears that; so it does here,
  // as a key of no code of its own.
  const int mask = vkeys::shiftMask(QGuiApplication::keyboardModifiers());
  handle([&](frmKeyloft& f) {
    f.keyDown(0, mask);
    for (int code : codes) pressKey(f, code);
  });
  // The box takes the text in place of the last character, as for keys.
  textBox2_->selectAll();
}

void KeyloftWindow::pressKey(frmKeyloft& f, int code) {
  const DrillMoment before = momentOf(f);
  f.keyPress(code);
  if (auto j = judgementBetween(before, momentOf(f), code)) judged_ = j;
}

bool KeyloftWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == keyboard_ && event->type() == QEvent::Close) {
    keyboardClosed();
    return QMainWindow::eventFilter(watched, event);
  }
  const bool fromInputBox = watched == textBox2_;
  if (fromInputBox || watched == cmdPause_) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return inputBoxKey(static_cast<QKeyEvent*>(event), fromInputBox);
      case QEvent::InputMethod:
        if (fromInputBox) inputBoxCommit(*static_cast<QInputMethodEvent*>(event));
        break;
      case QEvent::FocusOut: {
        // Opening a menu leaves the focus where it is, as the window system
        // does. A lone Alt gives the keys to the menu bar, which shows it:
        // that is a loss like any other.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (fromInputBox && reason != Qt::PopupFocusReason)
          handle([](frmKeyloft& f) { f.textBox2LostFocus(); });
        break;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void KeyloftWindow::closeEvent(QCloseEvent* event) {
  // The keyboard goes with the drill; the student did not close it, so it
  // opens again next time.
  if (keyboard_) {
    keyboard_->removeEventFilter(this);
    keyboard_->close();
  }
  handle([](frmKeyloft& f) { f.formUnload(); });
  QMainWindow::closeEvent(event);
}

bool KeyloftWindow::event(QEvent* event) {
  const bool result = QMainWindow::event(event);
  if (centring_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::UpdateRequest:
      case QEvent::WindowActivate:
        // The frame may have come: centred with it.
        centreOnceFramed();
        break;
      default:
        break;
    }
  }
  // A native window made anew has Qt's fallback name again.
  if (event->type() == QEvent::WinIdChange) windowcaption::reapply(*this);
  if (event->type() == QEvent::WindowActivate) handle([](frmKeyloft& f) { f.activate(); });
  return result;
}

}  // namespace keyloft
