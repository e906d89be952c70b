// The progress module's one entry point: the progress window behind the
// drill window's chart-free ProgressView.
#include "progressview.h"
#include "progresswindow.h"

extern "C" Q_DECL_EXPORT keyloft::ProgressView* trainingsuite_make_progress(int interface, QWidget* parent,
                                                                            const QString& lessonTitle) {
  if (interface != keyloft::kProgressInterface) return nullptr;
  return new keyloft::ProgressWindow(parent, lessonTitle);
}
