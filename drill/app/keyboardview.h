#pragma once
// Help > Keyboard as the drill window drives it: the student's keyboard in a
// window of its own below the drill, the key of the next character marked.
// It reads the X server's layout and lives in the progress module beside the
// program (progressview.h says why), opened at its first use, so a drill
// that never shows it pays nothing for it at start.
#include <string>

class QWidget;

namespace modules {
class ModuleLoader;
}

namespace keyloft {

class KeyboardView {
 public:
  // The window itself, a tool window of the drill's; its owner shows, closes and deletes it.
  virtual QWidget* window() = 0;
  // The character expected next, a code-page byte; -1 when none is.
  virtual void showNext(int code) = 0;
  // A key was judged wrong: the character typed, a code-page byte (-1 for
  // one outside the code page). Its key flashes.
  virtual void flashWrong(int code) = 0;

 protected:
  ~KeyboardView() = default;  // goes with its window
};

inline constexpr int kKeyboardInterface = 1;
// The module's entry point: the window, following `drill` (placed below it
// and kept there), not yet shown; nullptr for an interface other than
// kKeyboardInterface.
using MakeKeyboardView = KeyboardView* (*)(int interface, QWidget* drill);
inline constexpr char kMakeKeyboardSymbol[] = "trainingsuite_make_keyboard";

// The window from the module, or nullptr with *problem saying why.
KeyboardView* makeKeyboardView(QWidget* drill, std::string* problem);
modules::ModuleLoader& keyboardModule();

}  // namespace keyloft
