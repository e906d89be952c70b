#pragma once
// What the drill form asks of the platform: a narrow port, so a test fake is
// a few lines. The Qt view carries these out; the form never touches Qt.
#include <optional>
#include <string>

namespace keyloft {

enum class MessageIcon { None, Stop, Information };

class DrillPlatform {
 public:
  virtual ~DrillPlatform() = default;

  virtual void beep(int frequencyHz, int durationMs) = 0;
  virtual void focusInputBox() = 0;
  // A modal box with an OK button only; returns when the user confirmed it.
  // Texts are UTF-8.
  virtual void messageBox(const std::string& text, const std::string& title, MessageIcon icon) = 0;
  // Ends the program once the current handler returns.
  virtual void endProgram(int exitCode) = 0;
  virtual void setTopmost(bool on) = 0;
  virtual bool anotherCopyRunning() = 0;
  // Switches Caps Lock off system-wide when it is on and not held down.
  virtual void releaseCapsLock() = 0;
  // Cancels the Caps Lock toggle for the program's own input (key-down filter).
  virtual void clearCapsLockToggle() = 0;
  // The open-file dialog; nothing when cancelled or failed. Paths are native bytes.
  virtual std::optional<std::string> openFileDialog(const std::string& title) = 0;
  virtual void playerSetUrl(const std::string& path) = 0;
  virtual void playerPlay() = 0;
};

}  // namespace keyloft
