#pragma once
// The keyboard layout the X server has now, read through XKB: the group in
// use, its layout's name (the server's rules names, else its symbols name)
// and each key's symbols. A layout the drill knows by name is drawn from its
// own table; any other from the symbols the server gives its keys. Off X
// (offscreen, Wayland) there is none, and the windows draw a US board.
#include <QObject>
#include <optional>
#include <string_view>

#include "keyboardlayouts.h"

namespace keyloft {

// With `tables` false, always from the symbols the server gives (to check the tables against).
std::optional<KeyboardLayout> serverLayout(bool tables = true);
// The layout to draw: the server's, else the US board.
KeyboardLayout currentLayout();

// The X key code of a key by its XKB name ("AD06"), for typing it through XTest.
std::optional<int> serverKeycode(std::string_view keyName);

// Tells when the server's layout or its group changes while it lives (a
// layout switch, setxkbmap): changed() once the server's news of it have
// all come in.
class ServerLayoutWatch : public QObject {
  Q_OBJECT
 public:
  explicit ServerLayoutWatch(QObject* parent = nullptr);
  ~ServerLayoutWatch() override;

 signals:
  void changed();

 private:
  class Filter;
  Filter* filter_ = nullptr;
};

}  // namespace keyloft
