#include "moduleloader.h"

#include <dlfcn.h>

#include <cstdio>

#include "programfolder.h"

namespace modules {

std::filesystem::path ModuleLoader::fileLocked() const {
  return chosen_ ? *chosen_ : programfolder::path() / fileName_;
}

// Said once for each reason, not at every use.
void ModuleLoader::complain(const std::string& why) {
  problem_ = why;
  if (why == lastSaid_) return;
  lastSaid_ = why;
  std::fprintf(stderr, "Cannot load the %s module: %s\n", what_, why.c_str());
}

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

void ModuleLoader::refused() {
  const std::lock_guard<std::mutex> hold(lock_);
  complain(fileLocked().native() + ": made for another version of the program");
}

std::filesystem::path ModuleLoader::file() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return fileLocked();
}

void ModuleLoader::setFile(std::filesystem::path file) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (file.empty())
    chosen_.reset();
  else
    chosen_ = std::move(file);
}

std::string ModuleLoader::problem() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return problem_;
}

}  // namespace modules
