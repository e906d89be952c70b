#pragma once
// The media module: the player and its video surface, built against the
// media framework, in a library beside the program, found through the
// program's own folder as its data is, and opened at the first player the
// strip asks for. Opened once, kept to the end: the framework's threads may
// run as long as the program does. A module that is missing, is no library,
// or lacks the entry point makes no player, and says why once on stderr.
#include <filesystem>
#include <functional>
#include <memory>

#include "mediaplayer.h"

class QObject;

namespace media {

#ifdef _WIN32
inline constexpr char kModuleFileName[] = "libtrainingsuite-media.dll";
#else
inline constexpr char kModuleFileName[] = "libtrainingsuite-media.so";
#endif

// A player made by the module, or nullptr when the module cannot be opened.
// Tried again at each call until it opens: the file may turn up meanwhile.
std::unique_ptr<Player> makePlayer(QObject* owner, std::function<void()> changed);

// The file makePlayer opens: kModuleFileName in the program's folder unless
// set otherwise (tests; an empty path is the program folder's again). Has no
// effect once a module has opened.
std::filesystem::path moduleFile();
void setModuleFile(std::filesystem::path file);

}  // namespace media
