#include "mediamodule.h"

#include <dlfcn.h>

#include <QtGlobal>
#include <mutex>
#include <optional>
#include <string>

#include "programfolder.h"

namespace media {

namespace {

std::mutex lock;
std::optional<std::filesystem::path> chosenFile;
MakePlayer entry = nullptr;
std::string lastComplaint;

// Said once for each reason, not at every item.
void complain(const std::string& why) {
  if (why == lastComplaint) return;
  lastComplaint = why;
  qWarning("Cannot play media: %s", why.c_str());
}

MakePlayer open() {
  if (entry) return entry;
  const std::filesystem::path file = chosenFile ? *chosenFile : programfolder::path() / kModuleFileName;
  // By its native bytes: the program's folder may have a name that is not text.
  // Symbols bound now, so a module that does not fit fails here, not in use.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    complain(why ? why : file.native());
    return nullptr;
  }
  auto* make = reinterpret_cast<MakePlayer>(dlsym(handle, kMakePlayerSymbol));
  if (!make) {
    // Left open: closing a library that brought others in may run their
    // ends under objects still alive.
    complain(file.native() + ": not the media module (no " + kMakePlayerSymbol + ")");
    return nullptr;
  }
  entry = make;
  return entry;
}

}  // namespace

std::unique_ptr<Player> makePlayer(QObject* owner, std::function<void()> changed) {
  MakePlayer make = nullptr;
  {
    const std::lock_guard<std::mutex> hold(lock);
    make = open();
  }
  if (!make) return nullptr;
  std::unique_ptr<Player> player(make(kInterface, owner, std::move(changed)));
  if (!player) {
    const std::lock_guard<std::mutex> hold(lock);
    complain((chosenFile ? *chosenFile : programfolder::path() / kModuleFileName).native() +
             ": made for another version of the program");
  }
  return player;
}

std::filesystem::path moduleFile() {
  const std::lock_guard<std::mutex> hold(lock);
  return chosenFile ? *chosenFile : programfolder::path() / kModuleFileName;
}

void setModuleFile(std::filesystem::path file) {
  const std::lock_guard<std::mutex> hold(lock);
  if (file.empty())
    chosenFile.reset();
  else
    chosenFile = std::move(file);
}

}  // namespace media
