#pragma once
// Help > Progress as the drill window drives it. The window draws its chart
// with Qt Charts, which brings Qt OpenGL and OpenGL Widgets along: a cost a
// drill would pay at every start for a window most runs never open. So it
// lives in a module of its own beside the program (libtrainingsuite-progress.so),
// opened at the first Help > Progress; makeProgressView opens it.
//
// Program and module are built together from this header: kProgressInterface
// names the shape of ProgressView and of LessonProgress, and a module made for
// another shape refuses to make a window.
#include <string>

#include "lessonprogress.h"

class QDialog;
class QString;
class QWidget;

namespace modules {
class ModuleLoader;
}

namespace keyloft {

class ProgressView {
 public:
  // The window itself; its owner closes and deletes it as any dialog.
  virtual QDialog* dialog() = 0;
  // The history read, and the last run's write problem (empty for none).
  virtual void showProgress(const LessonProgress& progress, const std::string& writeProblem) = 0;

 protected:
  ~ProgressView() = default;  // goes with its dialog
};

inline constexpr int kProgressInterface = 1;
// The module's entry point: the window, a child of `parent`, still empty and
// saying that it reads; nullptr for an interface other than kProgressInterface.
using MakeProgressView = ProgressView* (*)(int interface, QWidget* parent, const QString& lessonTitle);
inline constexpr char kMakeProgressSymbol[] = "trainingsuite_make_progress";
#ifdef _WIN32
inline constexpr char kProgressModuleFileName[] = "libtrainingsuite-progress.dll";
#else
inline constexpr char kProgressModuleFileName[] = "libtrainingsuite-progress.so";
#endif

// The window from the module, or nullptr with *problem saying why it could not
// be opened (a sentence for the student's message box).
ProgressView* makeProgressView(QWidget* parent, const QString& lessonTitle, std::string* problem);
// The loader behind makeProgressView, for tests that choose the file.
modules::ModuleLoader& progressModule();

}  // namespace keyloft
