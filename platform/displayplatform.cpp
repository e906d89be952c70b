#include "displayplatform.h"

#include <algorithm>
#include <cstdlib>

namespace displayplatform {
namespace {

[[maybe_unused]] std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Qt reads "-platform" and "--platform" alike, as "-platform NAME" or
// "-platform=NAME"; any of them is the user's choice.
bool namesPlatform(const std::string& arg) {
  const std::string a = arg.starts_with("--") ? arg.substr(1) : arg;
  return a == "-platform" || a.starts_with("-platform=");
}

}  // namespace

Session currentSession() {
#ifdef _WIN32
  // One display platform there; wine hands on its host's X variables.
  return {};
#else
  return {env("DISPLAY"), env("WAYLAND_DISPLAY"), env("QT_QPA_PLATFORM")};
#endif
}

std::vector<std::string> qtArguments(const Session& session, std::vector<std::string> args) {
  // Qt treats an empty QT_QPA_PLATFORM as none chosen; so do we.
  if (!session.qpaPlatform.empty() || session.display.empty()) return args;
  if (std::any_of(args.begin() + (args.empty() ? 0 : 1), args.end(), namesPlatform)) return args;
  // Qt tries the names in order and takes the first that starts.
  const std::string choice = session.waylandDisplay.empty() ? "xcb" : "xcb;wayland";
  args.insert(args.begin() + (args.empty() ? 0 : 1), {"-platform", choice});
  return args;
}

Arguments::Arguments(int argc, char** argv)
    : strings_(qtArguments(currentSession(), std::vector<std::string>(argv, argv + argc))) {
  for (std::string& s : strings_) pointers_.push_back(s.data());
  argc_ = static_cast<int>(strings_.size());
  pointers_.push_back(nullptr);  // argv[argc] is null, as the C runtime gives it
}

}  // namespace displayplatform
