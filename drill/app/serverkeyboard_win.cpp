// The Windows side of serverkeyboard.h: no X server to read a layout from,
// so the windows draw the US board (Windows' own layouts are not read yet).
#include "serverkeyboard.h"

namespace keyloft {

std::optional<KeyboardLayout> serverLayout(bool) {
  return std::nullopt;
}

KeyboardLayout currentLayout() {
  return *KeyboardLayout::builtin("us");
}

std::optional<int> serverKeycode(std::string_view) {
  return std::nullopt;
}

class ServerLayoutWatch::Filter {};

ServerLayoutWatch::ServerLayoutWatch(QObject* parent) : QObject(parent) {}

ServerLayoutWatch::~ServerLayoutWatch() = default;

}  // namespace keyloft
