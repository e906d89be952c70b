// Xlib's XKB calls, in a file of their own: the X11 headers' macros clash with Qt's names.
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include "serverkeyboard.h"
#include "xdisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace keyloft {

namespace {

Display* display() {
  return static_cast<Display*>(xdisplay::current());
}

struct DescFree {
  void operator()(XkbDescPtr d) const { XkbFreeKeyboard(d, 0, True); }
};
using Desc = std::unique_ptr<XkbDescRec, DescFree>;

std::string atomName(Display* dpy, Atom atom) {
  if (atom == None) return {};
  char* name = XGetAtomName(dpy, atom);
  std::string s = name ? name : "";
  if (name) XFree(name);
  return s;
}

// _XKB_RULES_NAMES on the root window: rules, model, layouts, variants, options, each ended by a NUL.
std::vector<std::string> rulesNames(Display* dpy) {
  std::vector<std::string> names;
  const Atom prop = XInternAtom(dpy, "_XKB_RULES_NAMES", True);
  if (prop == None) return names;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), prop, 0, 1024, False, XA_STRING, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return names;
  std::string current;
  for (unsigned long i = 0; i < count; ++i) {
    if (data[i] == 0) {
      names.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) names.push_back(current);
  XFree(data);
  return names;
}

KeySymbol symbolOf(KeySym sym) {
  KeySymbol s;
  if (sym == NoSymbol || sym == XKB_KEY_VoidSymbol) return s;
  char name[64] = {};
  xkb_keysym_get_name(static_cast<xkb_keysym_t>(sym), name, sizeof name);
  if (std::strncmp(name, "dead_", 5) == 0) {
    s.name = name;
    s.dead = deadKeyNamed(name);
    return s;
  }
  const char32_t ch = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym));
  if (ch >= 0x20 && ch != 0x7F)
    s.ch = ch;
  else
    s.name = name;
  return s;
}

// Which of the four levels (plain, Shift, AltGr, both) a level of a key type
// is reached at: Shift is Shift, any other modifier but Lock is AltGr's.
int slotOf(const XkbKeyTypeRec& type, int level) {
  if (level == 0) return 0;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& e = type.map[i];
    if (!e.active || e.level != level || (e.mods.mask & LockMask)) continue;
    const bool shift = e.mods.mask & ShiftMask;
    const bool other = e.mods.mask & ~(ShiftMask | LockMask);
    return (shift ? 1 : 0) + (other ? 2 : 0);
  }
  return -1;
}

std::vector<ServerKey> serverKeys(Display* dpy, XkbDescPtr desc, int group) {
  std::vector<ServerKey> keys;
  if (!desc->map || !desc->names || !desc->names->keys) return keys;
  for (int kc = desc->min_key_code; kc <= desc->max_key_code; ++kc) {
    const int groups = XkbKeyNumGroups(desc, kc);
    if (groups == 0) continue;
    // A key with fewer groups than the group in use wraps round, as XKB does by default.
    const int g = group % groups;
    ServerKey key;
    key.name.assign(desc->names->keys[kc].name, strnlen(desc->names->keys[kc].name, XkbKeyNameLength));
    const XkbKeyTypeRec* type = XkbKeyKeyType(desc, kc, g);
    const int width = XkbKeyGroupWidth(desc, kc, g);
    for (int level = 0; level < width; ++level) {
      const int slot = slotOf(*type, level);
      if (slot < 0 || !key.levels[static_cast<std::size_t>(slot)].empty()) continue;
      key.levels[static_cast<std::size_t>(slot)] = symbolOf(XkbKeySymEntry(desc, kc, level, g));
    }
    keys.push_back(std::move(key));
  }
  (void)dpy;
  return keys;
}

}  // namespace

std::optional<KeyboardLayout> serverLayout(bool tables) {
  Display* dpy = display();
  if (!dpy) return std::nullopt;
  XkbStateRec state{};
  if (XkbGetState(dpy, XkbUseCoreKbd, &state) != Success) return std::nullopt;
  const int group = state.group;
  Desc desc(XkbGetMap(dpy, XkbAllClientInfoMask, XkbUseCoreKbd));
  if (!desc) return std::nullopt;
  if (XkbGetNames(dpy, XkbKeyNamesMask | XkbSymbolsNameMask | XkbGroupNamesMask, desc.get()) != Success)
    return std::nullopt;
  const std::vector<std::string> rules = rulesNames(dpy);
  std::string id = rules.size() >= 4 ? layoutIdFromRules(rules[2], rules[3], group) : std::string();
  if (id.empty()) id = layoutIdFromSymbols(atomName(dpy, desc->names->symbols), group);
  if (tables)
    if (auto known = KeyboardLayout::builtin(id)) return known;
  const std::string description = group < XkbNumKbdGroups ? atomName(dpy, desc->names->groups[group]) : "";
  return KeyboardLayout::fromServer(id.empty() ? description : id, description,
                                    serverKeys(dpy, desc.get(), group));
}

KeyboardLayout currentLayout() {
  if (auto layout = serverLayout()) return std::move(*layout);
  return *KeyboardLayout::builtin("us");
}

std::optional<int> serverKeycode(std::string_view keyName) {
  Display* dpy = display();
  if (!dpy) return std::nullopt;
  Desc desc(XkbGetMap(dpy, 0, XkbUseCoreKbd));
  if (!desc || XkbGetNames(dpy, XkbKeyNamesMask, desc.get()) != Success || !desc->names->keys)
    return std::nullopt;
  for (int kc = desc->min_key_code; kc <= desc->max_key_code; ++kc)
    if (keyName ==
        std::string_view(desc->names->keys[kc].name, strnlen(desc->names->keys[kc].name, XkbKeyNameLength)))
      return kc;
  return std::nullopt;
}

// XKB's news reach Qt's connection, which selects them for its own key
// map; this looks at them on the way. setxkbmap sends several at once: one
// changed() for them, on the next turn of the event loop.
class ServerLayoutWatch::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(ServerLayoutWatch* watch, int eventBase) : watch_(watch), eventBase_(eventBase) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, watch_, &ServerLayoutWatch::changed);
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != eventBase_) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(event);
    const int xkbType = bytes[1];
    if (xkbType == XkbNewKeyboardNotify || xkbType == XkbMapNotify || xkbType == XkbNamesNotify ||
        (xkbType == XkbStateNotify && groupChanged(bytes)))
      timer_.start();
    return false;
  }

 private:
  // The wire form of a state notification (xkbStateNotify): its "changed"
  // mask is the 16 bits at byte 26, in the client's byte order.
  static bool groupChanged(const unsigned char* bytes) {
    std::uint16_t changed = 0;
    std::memcpy(&changed, bytes + 26, sizeof changed);
    return (changed & (XkbGroupStateMask | XkbGroupLockMask)) != 0;
  }

  ServerLayoutWatch* watch_;
  int eventBase_;
  QTimer timer_;
};

ServerLayoutWatch::ServerLayoutWatch(QObject* parent) : QObject(parent) {
  Display* dpy = display();
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!dpy || !XkbQueryExtension(dpy, &opcode, &eventBase, &errorBase, &major, &minor)) return;
  // Asked for on this connection too, in case Qt's selection leaves one out.
  XkbSelectEvents(dpy, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbNamesNotifyMask,
                  XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbNamesNotifyMask);
  XkbSelectEventDetails(dpy, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask | XkbGroupLockMask,
                        XkbGroupStateMask | XkbGroupLockMask);
  XFlush(dpy);
  filter_ = new Filter(this, eventBase);
  QCoreApplication::instance()->installNativeEventFilter(filter_);
}

ServerLayoutWatch::~ServerLayoutWatch() {
  if (!filter_) return;
  QCoreApplication::instance()->removeNativeEventFilter(filter_);
  delete filter_;
}

}  // namespace keyloft
