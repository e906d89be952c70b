/*
 * Gets the keyboard window from a module loaded at run time.
 */
#include "keyboardview.h"

#include "moduleloader.h"
#include "progressview.h"

namespace keyloft {

modules::ModuleLoader& keyboardModule() {
  // The progress module's file, entered at another symbol.
  static modules::ModuleLoader module("progress", kProgressModuleFileName, kMakeKeyboardSymbol);
  return module;
}

KeyboardView* makeKeyboardView(QWidget* drill, std::string* problem) {
  auto make = keyboardModule().entry<MakeKeyboardView>();
  KeyboardView* view = make ? make(kKeyboardInterface, drill) : nullptr;
  // The module loaded but returned no view, so the refusal is recorded before problem() is read
  // below.
  if (make && !view) keyboardModule().refused();
  if (!view && problem) *problem = keyboardModule().problem();
  return view;
}

}  // namespace keyloft
