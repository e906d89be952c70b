// Start-up to a mapped window, for programs that take no arguments and read
// no environment: hyperfine only sees a process end, so this starts each
// command, waits on the X server for its first top-level window to map, reads
// its peak resident set and kills it. Commands run alternately (A B A B ...)
// so that the machine's drift hits every command alike; the first command is
// the floor the others are quoted against.
//
//   winmap [-n rounds] [-s settle_ms] [-t timeout_ms] [-w warmup] [-m music]
//          label=path[,music] ...
//
// Needs DISPLAY naming an X server that nothing else draws on (an Xvfb of its
// own). Without a window manager every top-level window is a child of the
// root, so SubstructureNotify on the root reports each creation and map. A
// map is not yet a picture: the program paints after the server's expose, so
// the time to the first drawing into the window (Damage extension, watched
// from the window's creation on so that no drawing slips past) is reported
// too, and the memory is read once the window has painted and settled. Then
// the window is closed as a user closes it (the delete request a window
// manager sends), so that each run ends cleanly and leaves nothing behind
// that would change the next start; a program still running 2 s later is
// killed. The time from that request to the end of the process is reported
// as well: a window that goes while its process lingers is an end the
// student still waits for. A command marked ",music" is Keyloft's: once it
// has painted, its Open Music picture is clicked and the file given with -m
// typed into the open-file dialog through XTest, and the music plays 2 s
// before the window is closed, so the end includes the media player's.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xclients.h"

namespace {

using bench::closeWindow;
using bench::ignoreXErrors;
using bench::nowMs;
using bench::windowPid;

struct Command {
  std::string label;
  std::string path;
  bool music = false;
  std::vector<double> mapMs, paintMs, hwmKiB, cpuMs, endMs;
  int failures = 0;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Peak resident set of the running process: VmHWM survives until the exit,
// unlike VmRSS, and unlike wait4's ru_maxrss it excludes the forked copy of
// this harness that existed before exec.
std::optional<double> peakKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      in >> kib;
      return kib;
    }
    in.ignore(1 << 16, '\n');
  }
  return std::nullopt;
}

struct Sample {
  double mapMs = 0, paintMs = 0, hwmKiB = 0, cpuMs = 0, endMs = 0;
};

int damageEvent = 0;
std::string musicFile;

void key(Display* dpy, KeySym sym, bool shift) {
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(dpy, shiftCode, True, 0);
  XTestFakeKeyEvent(dpy, code, True, 0);
  XTestFakeKeyEvent(dpy, code, False, 0);
  if (shift) XTestFakeKeyEvent(dpy, shiftCode, False, 0);
  XSync(dpy, False);
  usleep(5000);
}

// Keyloft's music through its own controls: the Open Music picture (the
// client's right-hand corner, 16 units in from both edges, under the menu
// bar), then the file's name typed into the dialog that opens, and Return.
void playMusic(Display* dpy, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy, w, &a)) return;
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 989 - 21, a.height - 16, &x, &y, &child);
  XTestFakeMotionEvent(dpy, -1, x, y, 0);
  XTestFakeButtonEvent(dpy, 1, True, 0);
  XTestFakeButtonEvent(dpy, 1, False, 0);
  XSync(dpy, False);
  usleep(1500 * 1000);  // the dialog opens with its name box focused
  for (const char c : musicFile) {
    // ASCII's keysyms are its codes; a character on the shifted level needs Shift.
    const auto sym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    key(dpy, sym, code != 0 && XkbKeycodeToKeysym(dpy, code, 0, 0) != sym);
  }
  key(dpy, XK_Return, false);
  usleep(2000 * 1000);
}

std::optional<Sample> runOnce(Display* dpy, const Command& c, int settleMs, int timeoutMs) {
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    // The X connection's socket must not leak into the program.
    close(ConnectionNumber(dpy));
    if (std::FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    if (std::FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    char* argv[] = {const_cast<char*>(c.path.c_str()), nullptr};
    execv(c.path.c_str(), argv);
    _exit(127);
  }

  std::optional<double> mapped, painted;
  Window shown = None;
  std::vector<std::pair<Window, Damage>> watched;
  while (!painted) {
    const double left = start + timeoutMs - nowMs();
    if (left <= 0) break;
    if (!XPending(dpy)) {
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, std::min(50, static_cast<int>(left) + 1));
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "winmap: %s ended before showing a window\n", c.label.c_str());
        return std::nullopt;
      }
      if (!XPending(dpy)) continue;
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    const double t = nowMs();
    if (ev.type == CreateNotify && ev.xcreatewindow.parent == DefaultRootWindow(dpy) &&
        !ev.xcreatewindow.override_redirect) {
      watched.emplace_back(ev.xcreatewindow.window,
                           XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (ev.type == MapNotify && !mapped && ev.xmap.event == DefaultRootWindow(dpy) &&
               !ev.xmap.override_redirect) {
      // A window of a program left over from an earlier run does not count.
      const auto owner = windowPid(dpy, ev.xmap.window);
      if (!owner || *owner == pid) {
        mapped = t - start;
        shown = ev.xmap.window;
      }
    } else if (ev.type == damageEvent + XDamageNotify) {
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
      if (mapped && d.drawable == shown) painted = t - start;
      XDamageSubtract(dpy, d.damage, None, None);
    }
  }
  for (const auto& [w, d] : watched) XDamageDestroy(dpy, d);

  if (painted && settleMs > 0) usleep(static_cast<useconds_t>(settleMs) * 1000);
  const auto hwm = peakKiB(pid);
  if (painted && c.music) playMusic(dpy, shown);
  // Closed as a user closes it, so that the program ends cleanly and leaves
  // nothing behind (a single-copy lock, say) that would change the next start.
  const double closed = nowMs();
  if (shown != None) closeWindow(dpy, shown);
  int status = 0;
  rusage ru{};
  bool ended = false;
  while (!ended && nowMs() - closed < 2000) {
    ended = wait4(pid, &status, WNOHANG, &ru) == pid;
    if (!ended) usleep(2000);
  }
  const double endMs = nowMs() - closed;
  if (!ended) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &ru);
  }
  if (!painted || !hwm) {
    std::fprintf(stderr, "winmap: %s showed no painted window within %d ms\n", c.label.c_str(), timeoutMs);
    return std::nullopt;
  }
  const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                     static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  return Sample{*mapped, *painted, *hwm, cpu, endMs};
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: winmap [-n rounds] [-s settle_ms] [-t timeout_ms] [-w warmup_rounds] [-m music_file] "
               "label=path label=path ...\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15, settleMs = 300, timeoutMs = 10000, warmup = 1;
  int opt = 0;
  while ((opt = getopt(argc, argv, "n:s:t:w:m:")) != -1) {
    switch (opt) {
      case 'n':
        rounds = std::atoi(optarg);
        break;
      case 's':
        settleMs = std::atoi(optarg);
        break;
      case 't':
        timeoutMs = std::atoi(optarg);
        break;
      case 'w':
        warmup = std::atoi(optarg);
        break;
      case 'm':
        musicFile = optarg;
        break;
      default:
        usage();
    }
  }
  std::vector<Command> cmds;
  for (int i = optind; i < argc; ++i) {
    const std::string a = argv[i];
    const auto eq = a.find('=');
    Command c;
    c.label = eq == std::string::npos ? a : a.substr(0, eq);
    c.path = eq == std::string::npos ? a : a.substr(eq + 1);
    if (const auto mark = c.path.rfind(",music"); mark != std::string::npos && mark + 6 == c.path.size()) {
      c.path.resize(mark);
      c.music = true;
      if (musicFile.empty()) usage();
    }
    if (access(c.path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "winmap: %s is not an executable\n", c.path.c_str());
      return 2;
    }
    cmds.push_back(std::move(c));
  }
  if (cmds.empty() || rounds < 1) usage();

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "winmap: cannot open display %s\n", std::getenv("DISPLAY"));
    return 2;
  }
  int damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "winmap: the X server has no Damage extension\n");
    return 2;
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(dpy, &major, &minor);
  XSetErrorHandler(ignoreXErrors);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  for (int r = -warmup; r < rounds; ++r) {
    for (auto& c : cmds) {
      const auto s = runOnce(dpy, c, settleMs, timeoutMs);
      if (!s) {
        ++c.failures;
        continue;
      }
      if (r < 0) continue;
      c.mapMs.push_back(s->mapMs);
      c.paintMs.push_back(s->paintMs);
      c.hwmKiB.push_back(s->hwmKiB);
      c.cpuMs.push_back(s->cpuMs);
      c.endMs.push_back(s->endMs);
    }
  }

  // Painted is the figure the goal speaks of (the window on screen); the map
  // alone is shown because it separates start-up work from first-paint work.
  const double floorMs = median(cmds.front().paintMs);
  const double floorKiB = median(cmds.front().hwmKiB);
  std::printf(
      "| program | painted ms | min-max | x floor | mapped ms | peak RSS MiB | x floor | CPU ms to exit | "
      "ms close to end (max) | runs |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& c : cmds) {
    if (c.paintMs.empty()) {
      std::printf("| %s | failed | | | | | | | | 0 (%d failed) |\n", c.label.c_str(), c.failures);
      continue;
    }
    const double ms = median(c.paintMs), kib = median(c.hwmKiB);
    const auto [lo, hi] = std::minmax_element(c.paintMs.begin(), c.paintMs.end());
    const std::string runs =
        std::to_string(c.paintMs.size()) + (c.failures ? " (" + std::to_string(c.failures) + " failed)" : "");
    const double endMax = *std::max_element(c.endMs.begin(), c.endMs.end());
    std::printf("| %s | %.1f | %.1f-%.1f | %.2f | %.1f | %.1f | %.2f | %.0f | %.0f (%.0f) | %s |\n",
                c.label.c_str(), ms, *lo, *hi, floorMs > 0 ? ms / floorMs : 0, median(c.mapMs), kib / 1024,
                floorKiB > 0 ? kib / floorKiB : 0, median(c.cpuMs), median(c.endMs), endMax, runs.c_str());
  }
  XCloseDisplay(dpy);
  bool anyFailed = false;
  for (const auto& c : cmds) anyFailed = anyFailed || c.failures;
  return anyFailed ? 1 : 0;
}
