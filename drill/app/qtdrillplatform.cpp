#include "qtdrillplatform.h"

#include <QCoreApplication>
#include <QWidget>

#include "capslock.h"
#include "dialogs.h"
#include "mediastrip.h"
#include "pathtext.h"

namespace keyloft {

QtDrillPlatform::QtDrillPlatform() : singleCopy_(std::make_unique<SingleCopy>(QStringLiteral("Keyloft"))) {
  // Decided while the window builds its controls; the load asks for the answer.
  singleCopy_->startCheck();
}

void QtDrillPlatform::attach(QWidget* window, QWidget* inputBox, MediaStrip* player) {
  window_ = window;
  inputBox_ = inputBox;
  player_ = player;
}

void QtDrillPlatform::beep(int frequencyHz, int durationMs) {
  beeper_.beep(frequencyHz, durationMs);
}

void QtDrillPlatform::focusInputBox() {
  if (inputBox_) inputBox_->setFocus(Qt::OtherFocusReason);
}

void QtDrillPlatform::messageBox(const std::string& text, const std::string& title, MessageIcon icon) {
  const dialogs::Icon i = icon == MessageIcon::Stop          ? dialogs::Icon::Stop
                          : icon == MessageIcon::Information ? dialogs::Icon::Information
                                                             : dialogs::Icon::None;
  // A box asked for before the window is shown stands on its own.
  QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
  dialogs::messageBox(parent, QString::fromStdString(title), QString::fromStdString(text), i);
}

void QtDrillPlatform::endProgram(int exitCode) {
  endRequested_ = true;
  exitCode_ = exitCode;
  // Takes effect when the handler returns to the event loop; before the loop
  // runs, the start-up reads endRequested() instead.
  QCoreApplication::exit(exitCode);
}

void QtDrillPlatform::setTopmost(bool on) {
  if (!window_ || window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const bool shown = window_->isVisible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  // Changing a window's flags hides it.
  if (shown) window_->show();
}

bool QtDrillPlatform::anotherCopyRunning() {
  return singleCopy_ && singleCopy_->anotherCopyRunning();
}

void QtDrillPlatform::releaseCapsLock() {
  capslock::releaseIfToggled();
}

void QtDrillPlatform::clearCapsLockToggle() {
  capslock::clearToggle();
}

std::optional<std::string> QtDrillPlatform::openFileDialog(const std::string& title) {
  const auto path = dialogs::openFile(window_, QString::fromStdString(title));
  if (!path) return std::nullopt;
  return pathtext::fromQt(*path);
}

void QtDrillPlatform::playerSetUrl(const std::string& path) {
  if (player_) player_->setURL(pathtext::toQt(path));
}

void QtDrillPlatform::playerPlay() {
  if (player_) player_->play();
}

}  // namespace keyloft
