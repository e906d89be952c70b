/*
 * Inspects an X server through Xlib and records what its clients ask for through xcb. Server holds
 * nothing but its connection, and its queries need connected() to be true. WindowRequests runs a
 * reader thread that parses recorded requests into two lists, which a mutex shares with the
 * lookups; if recording never starts, the lists stay empty. Both sides build SizeHints from the
 * same 18-word form.
 */
#include "xview.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/record.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace xview {
namespace {

Display* dpy(void* d) {
  return static_cast<Display*>(d);
}

// Xlib hands 32-bit items back as an array of long, whatever the size of long, hence the cast. A
// missing property or one of another type gives a count of 0, and value is left as it was.
bool cardinal(Display* d, Window w, Atom property, long& value) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1) {
    value = *reinterpret_cast<long*>(data);
    found = true;
  }
  if (data) XFree(data);
  return found;
}

// The 18 words of WM_NORMAL_HINTS as they travel.
SizeHints fromWords(const std::vector<uint32_t>& w) {
  SizeHints s;
  // A property too short to hold every word gives default hints with all flags off.
  if (w.size() < 18) return s;
  // The words are unsigned, so an x of -5 arrives as 4294967291; the step through int32_t restores
  // the sign.
  auto i = [&](size_t n) { return static_cast<int>(static_cast<int32_t>(w[n])); };
  s.position = (w[0] & (USPosition | PPosition)) != 0;
  s.x = i(1);
  s.y = i(2);
  s.width = i(3);
  s.height = i(4);
  // Word 17 is the gravity and counts only when its flag is set. Words 9 to 16, the increments,
  // aspect ratios and base size, are not read.
  s.staticGravity = (w[0] & PWinGravity) && w[17] == StaticGravity;
  s.minSize = (w[0] & PMinSize) != 0;
  s.maxSize = (w[0] & PMaxSize) != 0;
  s.minWidth = i(5);
  s.minHeight = i(6);
  s.maxWidth = i(7);
  s.maxHeight = i(8);
  return s;
}

}  // namespace

Server::Server(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

Server::~Server() {
  if (display_) XCloseDisplay(dpy(display_));
}

int Server::screenWidth() const {
  return DisplayWidth(dpy(display_), DefaultScreen(dpy(display_)));
}

int Server::screenHeight() const {
  return DisplayHeight(dpy(display_), DefaultScreen(dpy(display_)));
}

uint32_t Server::atom(const char* name) const {
  return static_cast<uint32_t>(XInternAtom(dpy(display_), name, False));
}

// Searches two levels, the root's children and their children, so a client nested deeper inside
// its frame is not found.
std::vector<unsigned long> Server::windowsOf(long pid) const {
  Display* d = dpy(display_);
  const Atom pidAtom = atom("_NET_WM_PID");
  std::vector<unsigned long> found;
  auto visit = [&](Window w) {
    XWindowAttributes a{};
    long owner = 0;
    // IsViewable also requires mapped ancestors, so a mapped client in an unmapped frame is left
    // out.
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && cardinal(d, w, pidAtom, owner) &&
        owner == pid)
      found.push_back(w);
  };
  Window root = 0, parent = 0, *top = nullptr;
  unsigned int topCount = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &top, &topCount)) return found;
  for (unsigned int i = 0; i < topCount; ++i) {
    visit(top[i]);
    Window* inner = nullptr;
    unsigned int innerCount = 0;
    if (XQueryTree(d, top[i], &root, &parent, &inner, &innerCount)) {
      for (unsigned int j = 0; j < innerCount; ++j) visit(inner[j]);
      if (inner) XFree(inner);
    }
  }
  if (top) XFree(top);
  return found;
}

std::string Server::name(unsigned long window) const {
  Display* d = dpy(display_);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is in 32-bit units, so at most 4096 bytes of the name are read; count is in bytes
  // here because the format is 8.
  if (XGetWindowProperty(d, window, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"), &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 8)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

Rect Server::geometry(unsigned long window) const {
  Display* d = dpy(display_);
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  // This position is relative to the parent. The translation below replaces it: a borderless
  // client at 4,24 in a borderless frame at 100,100 gives 104,124.
  if (!XGetGeometry(d, window, &root, &x, &y, &w, &h, &border, &depth)) return {};
  XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
  return {x, y, static_cast<int>(w), static_cast<int>(h)};
}

Rect Server::outer(unsigned long window) const {
  Display* d = dpy(display_);
  Window w = window;
  // Climbs until the parent is the root. A window without a frame stops on the first pass; a
  // parent of 0 means the window is the root itself.
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  return geometry(w);
}

SizeHints Server::sizeHints(unsigned long window) const {
  XSizeHints h{};
  long supplied = 0;
  if (!XGetWMNormalHints(dpy(display_), window, &h, &supplied)) return {};
  // Puts the fields in wire order for fromWords; the eight zeros fill words 9 to 16, which it
  // ignores.
  return fromWords({static_cast<uint32_t>(h.flags), static_cast<uint32_t>(h.x), static_cast<uint32_t>(h.y),
                    static_cast<uint32_t>(h.width), static_cast<uint32_t>(h.height),
                    static_cast<uint32_t>(h.min_width), static_cast<uint32_t>(h.min_height),
                    static_cast<uint32_t>(h.max_width), static_cast<uint32_t>(h.max_height), 0, 0, 0, 0, 0, 0,
                    0, 0, static_cast<uint32_t>(h.win_gravity)});
}

Rgb Server::pixel(unsigned long window, int x, int y) const {
  Display* d = dpy(display_);
  XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // Real channels lie in 0..255, so -1 cannot be mistaken for a colour.
  if (!image) return {-1, -1, -1};
  const unsigned long p = XGetPixel(image, 0, 0);
  // Scales a channel of any width to 0..255. With mask 0xF800 the shift is 11 and max is 31, so a
  // raw 16 becomes 16 * 255 / 31 = 131. A zero mask must return early, as the loop looks for a set
  // bit.
  auto channel = [p](unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(((p & mask) >> shift) * 255 / max);
  };
  const Rgb rgb{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
  XDestroyImage(image);
  return rgb;
}

unsigned long Server::inputFocus() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy(display_), &focus, &revert);
  return focus;
}

// Looks at locked modifiers only, so a Lock modifier merely held down does not count. A failed
// query reads as off.
bool Server::capsLockOn() const {
  XkbStateRec state{};
  if (XkbGetState(dpy(display_), XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

// RECORD needs two connections: one that sets the context up and ends it,
// and one that the server streams the recorded requests to.
struct WindowRequests::Impl {
  xcb_connection_t* control = nullptr;
  xcb_connection_t* data = nullptr;
  xcb_record_context_t context = 0;
  xcb_atom_t netWmState = 0, normalHints = XCB_ATOM_WM_NORMAL_HINTS;
  bool enabled = false;
  std::thread reader;
  // Guards states and hints. netWmState needs no lock because it is set before the reader starts.
  mutable std::mutex lock;
  std::vector<std::pair<uint32_t, uint32_t>> states;  // window, state atom
  std::vector<std::pair<uint32_t, SizeHints>> hints;

  // Walks requests lying back to back. Each has its opcode in byte 0 and its length in 4-byte
  // units at offset 2: a property of one 32-bit value has length 7, 24 bytes of header and 4 of
  // data.
  void take(const uint8_t* p, size_t size) {
    auto word = [&](size_t at) {
      uint32_t v = 0;
      if (at + 4 <= size) std::memcpy(&v, p + at, 4);
      return v;
    };
    while (size >= 4) {
      uint16_t units = 0;
      std::memcpy(&units, p + 2, 2);
      // With BIG-REQUESTS a zero length is followed by the real one.
      const size_t extra = units == 0 ? 4 : 0;
      const size_t bytes = (units == 0 ? word(4) : units) * size_t{4};
      // A zero length would loop forever, and one beyond the chunk cannot be parsed; either way
      // the rest is dropped.
      if (bytes == 0 || bytes > size) return;
      if (p[0] == XCB_CHANGE_PROPERTY && p[16 + extra] == 32) {
        const uint32_t window = word(4 + extra), property = word(8 + extra), count = word(20 + extra);
        std::vector<uint32_t> words;
        // The request's own length bounds the loop too, so a count larger than the data reads
        // nothing from the next request.
        for (uint32_t i = 0; i < count && 24 + extra + 4 * i + 4 <= bytes; ++i)
          words.push_back(word(24 + extra + 4 * i));
        std::lock_guard<std::mutex> g(lock);
        if (property == netWmState)
          for (uint32_t a : words) states.emplace_back(window, a);
        if (property == normalHints) hints.emplace_back(window, fromWords(words));
      } else if (p[0] == XCB_SEND_EVENT && bytes >= 44) {
        // The 32-byte event follows a 12-byte header, hence the minimum of 44. The window is taken
        // from the event, since the header names only the destination.
        const uint8_t* e = p + 12 + extra;
        uint32_t type = 0, window = 0, action = 0, a1 = 0, a2 = 0;
        std::memcpy(&window, e + 4, 4);
        std::memcpy(&type, e + 8, 4);
        std::memcpy(&action, e + 12, 4);
        std::memcpy(&a1, e + 16, 4);
        std::memcpy(&a2, e + 20, 4);
        // The mask removes the bit that marks sent events. Action 1 adds a state; removals and
        // toggles are not recorded. One message can carry two atoms, the second 0 when unused.
        if ((e[0] & 0x7F) == XCB_CLIENT_MESSAGE && type == netWmState && action == 1) {
          std::lock_guard<std::mutex> g(lock);
          states.emplace_back(window, a1);
          if (a2) states.emplace_back(window, a2);
        }
      }
      p += bytes;
      size -= bytes;
    }
  }
};

WindowRequests::WindowRequests(const std::string& display) : impl_(std::make_unique<Impl>()) {
  Impl& r = *impl_;
  r.control = xcb_connect(display.c_str(), nullptr);
  r.data = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(r.control) || xcb_connection_has_error(r.data)) return;
  xcb_intern_atom_reply_t* a =
      xcb_intern_atom_reply(r.control, xcb_intern_atom(r.control, 0, 13, "_NET_WM_STATE"), nullptr);
  if (!a) return;
  r.netWmState = a->atom;
  free(a);

  r.context = xcb_generate_id(r.control);
  xcb_record_range_t range{};
  // This is an inclusive range, opcodes 18 to 25, so requests in between arrive as well and take()
  // skips them.
  range.core_requests = {XCB_CHANGE_PROPERTY, XCB_SEND_EVENT};
  const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
  // Waiting for the check ensures the context exists before the other connection enables it.
  xcb_generic_error_t* error = xcb_request_check(
      r.control, xcb_record_create_context_checked(r.control, r.context, 0, 1, 1, &clients, &range));
  if (error) {
    free(error);
    return;
  }
  const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(r.data, r.context);
  xcb_flush(r.data);
  // The first reply says recording has begun: requests after it are seen.
  xcb_record_enable_context_reply_t* first = xcb_record_enable_context_reply(r.data, cookie, nullptr);
  if (!first) return;
  free(first);
  r.enabled = true;
  // One enable request yields many replies, so the same cookie is read repeatedly. The captured
  // reference stays valid because the destructor joins this thread before Impl is freed.
  r.reader = std::thread([&r, cookie] {
    while (xcb_record_enable_context_reply_t* reply =
               xcb_record_enable_context_reply(r.data, cookie, nullptr)) {
      const bool end = reply->category == 5;  // end of data
      if (reply->category == 1)               // from a client
        r.take(xcb_record_enable_context_data(reply),
               static_cast<size_t>(xcb_record_enable_context_data_length(reply)));
      free(reply);
      if (end) break;
    }
  });
}

WindowRequests::~WindowRequests() {
  Impl& r = *impl_;
  if (r.enabled) {
    // Disabling ends the stream, which lets the reader leave its loop. The flush must precede the
    // join, or the request could sit in the buffer while join waits; the data connection closes
    // only after the reader is done with it.
    xcb_record_disable_context(r.control, r.context);
    xcb_flush(r.control);
    r.reader.join();
    xcb_record_free_context(r.control, r.context);
    xcb_flush(r.control);
  }
  if (r.data) xcb_disconnect(r.data);
  if (r.control) xcb_disconnect(r.control);
}

bool WindowRequests::recording() const {
  return impl_->enabled;
}

// Returns a copy in the order asked, repeats included; a state removed later is still listed.
std::vector<uint32_t> WindowRequests::statesAskedFor(unsigned long window) const {
  std::lock_guard<std::mutex> g(impl_->lock);
  std::vector<uint32_t> atoms;
  for (const auto& [w, a] : impl_->states)
    if (w == window) atoms.push_back(a);
  return atoms;
}

std::vector<SizeHints> WindowRequests::sizeHintsAskedFor(unsigned long window) const {
  std::lock_guard<std::mutex> g(impl_->lock);
  std::vector<SizeHints> all;
  for (const auto& [w, h] : impl_->hints)
    if (w == window) all.push_back(h);
  return all;
}

}  // namespace xview
