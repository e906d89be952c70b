#pragma once
// The drill form's platform port carried out by Qt and the platform folder:
// tones, the input box's focus, message boxes, the end of the program, the
// topmost window, one copy per user, Caps Lock, the open-file dialog and the
// media strip. The window hands it the widgets it acts on once they exist.
#include <QPointer>
#include <memory>

#include "drillplatform.h"
#include "singlecopy.h"
#include "tone.h"

class MediaStrip;
class QWidget;

namespace keyloft {

class QtDrillPlatform : public DrillPlatform {
 public:
  QtDrillPlatform();

  void attach(QWidget* window, QWidget* inputBox, MediaStrip* player);

  // What endProgram asked for; the window's start-up reads it when the load
  // ends the program before the event loop runs.
  bool endRequested() const { return endRequested_; }
  int exitCode() const { return exitCode_; }
  // Gives the single-copy lock back now, for an end that skips destructors;
  // from then on no other copy counts as running.
  void releaseSingleCopy() { singleCopy_.reset(); }

  void beep(int frequencyHz, int durationMs) override;
  void focusInputBox() override;
  void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override;
  void endProgram(int exitCode) override;
  void setTopmost(bool on) override;
  bool anotherCopyRunning() override;
  void releaseCapsLock() override;
  void clearCapsLockToggle() override;
  std::optional<std::string> openFileDialog(const std::string& title) override;
  void playerSetUrl(const std::string& path) override;
  void playerPlay() override;

 private:
  QPointer<QWidget> window_, inputBox_;
  QPointer<MediaStrip> player_;
  tone::Beeper beeper_;
  std::unique_ptr<SingleCopy> singleCopy_;
  bool endRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace keyloft
