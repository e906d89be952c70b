#pragma once
// Which of Qt's display platforms the programs run on. The topmost window,
// centring, Caps Lock and detectable auto-repeat all need an X server; on a
// Wayland desktop Qt would take its Wayland platform, where none of them
// exist, although Xwayland is there. So with an X display present the
// programs ask for Qt's xcb platform, unless the user chose a platform.
#include <string>
#include <vector>

namespace displayplatform {

// What the process environment holds that bears on the choice.
struct Session {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qpaPlatform;     // QT_QPA_PLATFORM, the user's choice
};

Session currentSession();

// The arguments to give Qt: `args` (the command line, program name first)
// with "-platform" and the chosen list added after the program name, or
// unchanged when the user chose already (QT_QPA_PLATFORM or -platform) or
// there is no X display. On a Wayland desktop Wayland stays the fallback for
// an X display that does not answer.
std::vector<std::string> qtArguments(const Session& session, std::vector<std::string> args);

// argc and argv for QApplication, built from the real ones; lives as long
// as the application object, which keeps pointers into it.
class Arguments {
 public:
  Arguments(int argc, char** argv);
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  int& argc() { return argc_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
  int argc_ = 0;
};

}  // namespace displayplatform
