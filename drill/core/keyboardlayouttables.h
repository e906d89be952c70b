#pragma once
// The tables behind KeyboardLayout::builtin (keyboardlayouttables.cpp).
#include <array>

namespace keyloft::layouttables {

struct Table {
  const char* id;
  const char* description;
  bool iso;
  const char* keys;
};

extern const std::array<Table, 14> tables;

}  // namespace keyloft::layouttables
