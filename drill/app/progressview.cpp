/*
 * Opens the progress module through one shared loader and asks its entry point for a window.
 */
#include "progressview.h"

#include "moduleloader.h"

namespace keyloft {

modules::ModuleLoader& progressModule() {
  static modules::ModuleLoader module("progress", kProgressModuleFileName, kMakeProgressSymbol);
  return module;
}

ProgressView* makeProgressView(QWidget* parent, const QString& lessonTitle, std::string* problem) {
  auto make = progressModule().entry<MakeProgressView>();
  ProgressView* view = make ? make(kProgressInterface, parent, lessonTitle) : nullptr;
  // The entry was found but made no window, so the loader is told before its problem text is read.
  if (make && !view) progressModule().refused();
  if (!view && problem) *problem = progressModule().problem();
  return view;
}

}  // namespace keyloft
