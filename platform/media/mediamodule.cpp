/*
 * Makes players through one loader shared by the whole process, which also holds the file to open.
 * A module that opens but returns no player for kInterface is reported to the loader as refused.
 */
#include "mediamodule.h"

#include "moduleloader.h"

namespace media {

namespace {

modules::ModuleLoader& loader() {
  static modules::ModuleLoader module("media", kModuleFileName, kMakePlayerSymbol);
  return module;
}

}  // namespace

std::unique_ptr<Player> makePlayer(QObject* owner, std::function<void()> changed) {
  auto make = loader().entry<MakePlayer>();
  if (!make) return nullptr;
  std::unique_ptr<Player> player(make(kInterface, owner, std::move(changed)));
  if (!player) loader().refused();
  return player;
}

std::filesystem::path moduleFile() {
  return loader().file();
}

void setModuleFile(std::filesystem::path file) {
  loader().setFile(std::move(file));
}

}  // namespace media
