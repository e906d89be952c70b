#include <dlfcn.h>

#include "moduleloader.h"

namespace modules {

void* ModuleLoader::open() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (entry_) return entry_;
  const std::filesystem::path file = fileLocked();
  // By its native bytes: the program's folder may have a name that is not text.
  // Symbols bound now, so a module that does not fit fails here, not in use.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    complain(why ? why : file.native());
    return nullptr;
  }
  void* entry = dlsym(handle, entrySymbol_);
  if (!entry) {
    // Left open, as an opened module is (see the header).
    complain(file.native() + ": not the " + what_ + " module (no " + entrySymbol_ + ")");
    return nullptr;
  }
  entry_ = entry;
  problem_.clear();
  return entry_;
}

}  // namespace modules
