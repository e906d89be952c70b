/*
 * Holds the file choice and failure reporting that each platform's open() relies on. The public
 * methods here take lock_, which is not recursive, so fileLocked() and complain() expect it
 * already held.
 */
#include "moduleloader.h"

#include <cstdio>

#include "programfolder.h"

namespace modules {

std::filesystem::path ModuleLoader::fileLocked() const {
  return chosen_ ? *chosen_ : programfolder::path() / fileName_;
}

std::string ModuleLoader::shownPath(const std::filesystem::path& p) {
  // u8string() yields char8_t, so the bytes are copied into a plain string.
  const std::u8string text = p.u8string();
  return std::string(text.begin(), text.end());
}

// Said once for each reason, not at every use.
void ModuleLoader::complain(const std::string& why) {
  problem_ = why;
  // Only the printing is skipped, as problem_ is already current. Reasons A, B, A print three
  // times, since just the last is remembered.
  if (why == lastSaid_) return;
  lastSaid_ = why;
  std::fprintf(stderr, "Cannot load the %s module: %s\n", what_, why.c_str());
}

void ModuleLoader::refused() {
  const std::lock_guard<std::mutex> hold(lock_);
  complain(shownPath(fileLocked()) + ": made for another version of the program");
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
