// The progress module's entry points: the progress window behind the drill
// window's chart-free ProgressView, and the keyboard window behind its KeyboardView.
#include "keyboardview.h"
#include "keyboardwindow.h"
#include "progressview.h"
#include "progresswindow.h"

extern "C" Q_DECL_EXPORT keyloft::ProgressView* trainingsuite_make_progress(int interface, QWidget* parent,
                                                                            const QString& lessonTitle) {
  if (interface != keyloft::kProgressInterface) return nullptr;
  return new keyloft::ProgressWindow(parent, lessonTitle);
}

extern "C" Q_DECL_EXPORT keyloft::KeyboardView* trainingsuite_make_keyboard(int interface, QWidget* drill) {
  if (interface != keyloft::kKeyboardInterface) return nullptr;
  return new keyloft::KeyboardWindow(drill);
}
