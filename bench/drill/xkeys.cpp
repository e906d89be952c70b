// Key to painted cells over a real X server: a key typed through XTest, as
// the keyboard's server sends it, until the last Damage rectangle the
// program's window reports for it. Keyloft (a copy of its folder, its own
// lesson) against a floor program that repaints, for each key, the cells the
// drill's boards change for that key and nothing else.
//
//   xkeys [-n keys] [-b block] [-q quiet_ms] keyloft_program floor_program
//
// The floor is started with the Keyloft program's folder, whose lesson it
// types on a headless form as the keys arrive. Both windows stay up; the keys
// of the lesson go in blocks to one and then the other (XTest types into the
// window that has the input focus, and a change of focus repaints), so both
// type the same keys at the same places of the lesson. A key's time runs from
// the XTest press (its release follows at once) to the last Damage rectangle
// before the window has been quiet for quiet_ms. Needs DISPLAY naming an X
// server that nothing else draws on, without a window manager.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frmkeyloft.h"
#include "lessonfixture.h"
#include "scratchfolder.h"

// After the drill's headers: X11's macros (None, Success ...) clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include "xclients.h"

namespace {

using bench::closeWindow;
using bench::ignoreXErrors;
using bench::nowMs;
using bench::windowPid;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int damageEvent = 0;

struct Program {
  std::string label, path, argument;
  pid_t pid = -1;
  Window window = None;
  Damage damage = None;
  std::vector<double> keyMs;
  int unpainted = 0;
};

// Waits for the next event until the deadline; false when none came.
bool nextEvent(Display* dpy, XEvent& ev, double deadline) {
  while (!XPending(dpy)) {
    const double left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left) + 1);
  }
  XNextEvent(dpy, &ev);
  return true;
}

// Starts the program and waits until its top-level window has mapped and
// painted; damage on it is watched from then on.
bool start(Display* dpy, Program& p) {
  p.pid = fork();
  if (p.pid < 0) return false;
  if (p.pid == 0) {
    close(ConnectionNumber(dpy));
    if (std::FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    if (std::FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    std::vector<char*> argv{const_cast<char*>(p.path.c_str())};
    if (!p.argument.empty()) argv.push_back(const_cast<char*>(p.argument.c_str()));
    argv.push_back(nullptr);
    execv(p.path.c_str(), argv.data());
    _exit(127);
  }
  const double deadline = nowMs() + 20000;
  std::vector<std::pair<Window, Damage>> created;
  bool painted = false;
  XEvent ev;
  while (!painted && nextEvent(dpy, ev, deadline)) {
    if (ev.type == CreateNotify && ev.xcreatewindow.parent == DefaultRootWindow(dpy) &&
        !ev.xcreatewindow.override_redirect) {
      created.emplace_back(ev.xcreatewindow.window,
                           XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles));
    } else if (ev.type == MapNotify && p.window == None && ev.xmap.event == DefaultRootWindow(dpy) &&
               !ev.xmap.override_redirect) {
      const auto owner = windowPid(dpy, ev.xmap.window);
      if (owner && *owner == p.pid) p.window = ev.xmap.window;
    } else if (ev.type == damageEvent + XDamageNotify) {
      painted = p.window != None && reinterpret_cast<const XDamageNotifyEvent&>(ev).drawable == p.window;
    }
  }
  for (const auto& [w, d] : created) {
    if (w == p.window)
      p.damage = d;
    else
      XDamageDestroy(dpy, d);
  }
  if (!painted) std::fprintf(stderr, "xkeys: %s showed no painted window\n", p.label.c_str());
  return painted;
}

// Reads events until the window has been quiet for quietMs (or until the
// deadline when nothing came at all); returns when its last damage came.
std::optional<double> lastDamage(Display* dpy, const Program& p, double quietMs, double firstDeadline) {
  std::optional<double> last;
  XEvent ev;
  for (;;) {
    const double deadline = last ? *last + quietMs : firstDeadline;
    if (!nextEvent(dpy, ev, deadline)) return last;
    if (ev.type == damageEvent + XDamageNotify &&
        reinterpret_cast<const XDamageNotifyEvent&>(ev).drawable == p.window)
      last = nowMs();
  }
}

void focus(Display* dpy, const Program& p, double quietMs) {
  XSetInputFocus(dpy, p.window, RevertToParent, CurrentTime);
  XFlush(dpy);
  // The change of focus repaints what shows it; the keys wait for that.
  lastDamage(dpy, p, std::max(quietMs, 150.0), nowMs() + 300);
}

struct Key {
  KeyCode code = 0;
  bool shift = false;
};

// The key and level that type a code-page character (Latin-1 below 0x80 and
// from 0xA0, where the keysym is the character's code).
std::optional<Key> keyFor(Display* dpy, unsigned char c) {
  const KeySym sym = c;
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  if (!code) return std::nullopt;
  if (XkbKeycodeToKeysym(dpy, code, 0, 0) == sym) return Key{code, false};
  if (XkbKeycodeToKeysym(dpy, code, 0, 1) == sym) return Key{code, true};
  return std::nullopt;
}

void type(Display* dpy, Program& p, const Key& k, double quietMs) {
  static const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
  if (k.shift) {
    XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    XFlush(dpy);
    lastDamage(dpy, p, quietMs, nowMs() + quietMs);
  }
  const double t0 = nowMs();
  XTestFakeKeyEvent(dpy, k.code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, k.code, False, CurrentTime);
  XFlush(dpy);
  const auto last = lastDamage(dpy, p, quietMs, t0 + 1000);
  if (last)
    p.keyMs.push_back(*last - t0);
  else
    ++p.unpainted;
  if (k.shift) {
    XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    XFlush(dpy);
    lastDamage(dpy, p, quietMs, nowMs() + quietMs);
  }
}

void stop(Display* dpy, Program& p) {
  if (p.pid <= 0) return;
  if (p.window != None) closeWindow(dpy, p.window);
  int status = 0;
  for (int i = 0; i < 1000 && waitpid(p.pid, &status, WNOHANG) != p.pid; ++i) usleep(2000);
  if (waitpid(p.pid, &status, WNOHANG) == 0) {
    kill(p.pid, SIGKILL);
    waitpid(p.pid, &status, 0);
  }
  p.pid = -1;
}

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: xkeys [-n keys] [-b block] [-q quiet_ms] keyloft_program floor_program\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int keys = 320, block = 16;
  double quietMs = 30;
  int opt = 0;
  while ((opt = getopt(argc, argv, "n:b:q:")) != -1) {
    switch (opt) {
      case 'n':
        keys = std::atoi(optarg);
        break;
      case 'b':
        block = std::atoi(optarg);
        break;
      case 'q':
        quietMs = std::atof(optarg);
        break;
      default:
        usage();
    }
  }
  if (argc - optind != 2 || keys < 1 || block < 1) usage();
  const std::filesystem::path keyloftPath = std::filesystem::absolute(argv[optind]);
  Program floor, drill;
  floor.label = "floor: the cells the drill's boards change, repainted per key";
  floor.path = argv[optind + 1];
  floor.argument = keyloftPath.parent_path().string();
  drill.label = "Keyloft: XTest key to its last Damage rectangle";
  drill.path = keyloftPath.string();

  // The lesson beside the program, as the floor reads it too. The last key
  // of the lesson stays untyped, so that every key is judged.
  std::string text;
  {
    suitetest::FakePlatform platform;
    keyloft::frmKeyloft form(platform);
    form.create();
    if (!form.load(keyloftPath.parent_path())) {
      std::fprintf(stderr, "xkeys: the lesson beside %s does not load\n", keyloftPath.c_str());
      return 2;
    }
    for (const auto& row : form.tables.lessonRows)
      for (const auto& ch : row) text += ch;
  }
  // The first block warms both programs up and is not counted.
  const int typed = std::min(keys + block, static_cast<int>(text.size()) - 1);

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "xkeys: cannot open display %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  int damageError = 0, xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError) ||
      !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) {
    std::fprintf(stderr, "xkeys: the X server lacks Damage or XTest\n");
    return 2;
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(dpy, &major, &minor);
  XSetErrorHandler(ignoreXErrors);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  std::vector<Key> keyOf;
  for (int k = 0; k < typed; ++k) {
    const auto key = keyFor(dpy, static_cast<unsigned char>(text[static_cast<std::size_t>(k)]));
    if (!key) {
      std::fprintf(stderr, "xkeys: no key types '%c' on this keyboard\n", text[static_cast<std::size_t>(k)]);
      return 2;
    }
    keyOf.push_back(*key);
  }

  // The runs the drill records, and its single-copy lock when no session
  // gives a runtime folder, go to a scratch folder removed at the end.
  const suitetest::ScratchFolder scratch("bench-xkeys");
  setenv("XDG_DATA_HOME", (scratch.path() / "data").c_str(), 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::create_directories(scratch.path() / "runtime");
    std::filesystem::permissions(scratch.path() / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (scratch.path() / "runtime").c_str(), 1);
  }

  int code = 0;
  if (start(dpy, floor) && start(dpy, drill)) {
    for (int from = 0; from < typed; from += block) {
      const int to = std::min(from + block, typed);
      for (Program* p : {&floor, &drill}) {
        focus(dpy, *p, quietMs);
        const std::size_t before = p->keyMs.size();
        for (int k = from; k < to; ++k) type(dpy, *p, keyOf[static_cast<std::size_t>(k)], quietMs);
        if (from == 0) p->keyMs.resize(before);  // the warm-up block
      }
    }
    const double floorMedian = percentile(floor.keyMs, 0.5);
    std::printf("| figure | median | 90th percentile | x floor | goal | keys | unpainted |\n");
    std::printf("|---|---:|---:|---:|---|---:|---:|\n");
    for (const Program* p : {&floor, &drill}) {
      const double median = percentile(p->keyMs, 0.5);
      std::printf("| %s | %.3f ms | %.3f ms | %.2f | %s | %zu | %d |\n", p->label.c_str(), median,
                  percentile(p->keyMs, 0.9), floorMedian > 0 ? median / floorMedian : 0,
                  p == &drill ? "<= 1.3 x floor" : "", p->keyMs.size(), p->unpainted);
    }
  } else {
    code = 1;
  }
  stop(dpy, drill);
  stop(dpy, floor);
  XCloseDisplay(dpy);
  return code;
}
