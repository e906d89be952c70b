// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program, and keeps the student's runs in the desktop's data folder.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "appidentity.h"
#include "commandline.h"
#include "displayplatform.h"
#include "drilloptions.h"
#include "endsignal.h"
#include "files/userfolders.h"
#include "historyfile.h"
#include "keyloftwindow.h"
#include "programfolder.h"
#include "windowgone.h"

namespace {

constexpr const char* kHelp =
    "Usage: %s [OPTION]...\n"
    "Typing drill that judges every key right or wrong.\n"
    "\n"
    "The lesson is typed row by row. It is read from the tt folder beside the\n"
    "program file, whatever the working folder. To drill a lesson of your own,\n"
    "copy the program's whole folder, put your files in the copy's tt folder\n"
    "and start the copy.\n"
    "\n";

// Qt ends the program through exit() when the connection to the display
// breaks (the X server gone, the window's client killed by xkill): the
// window is never closed then, so the run is kept on that way out.
keyloft::KeyloftWindow* openWindow = nullptr;

void keepRunAtExit() {
  if (keyloft::KeyloftWindow* w = std::exchange(openWindow, nullptr)) w->keepRunAtAbruptEnd();
}

// By now the window is closed (or was never shown) and the run handed to the
// history. What the end owes the student is done here: the run written
// (waited for, a few seconds at most) and the single-copy lock given back.
// The rest is teardown nobody waits for, and some of it can hold a process
// whose window is gone for seconds: the media framework's and a tone's with
// a sound server that stalled. The program ends without it, at once.
[[noreturn]] void endNow(keyloft::KeyloftWindow& window, int code) {
  openWindow = nullptr;
  window.keepHistory({});
  window.platform().releaseSingleCopy();
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check the skipped end would have made.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = commandline::answerInfo(argc, argv, kHelp)) return *code;
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  if (auto code = commandline::refuseLeftovers(args.argc(), args.argv())) return *code;
  appidentity::set("Keyloft");
  keyloft::KeyloftWindow window;
  window.keepHistory(keyloft::historyPath());
  window.keepOptions(keyloft::optionsFile(files::stateFolder("keyloft")));
  openWindow = &window;
  std::atexit(keepRunAtExit);
  // Ended by the desktop (log-out, shut-down): closed as by its close box, so
  // an unfinished run is kept. exit() ends every event loop that runs, a
  // box's too, even one shown before the program's own loop (quit() would
  // do nothing then); the start-up then goes no further.
  bool ended = false;
  endsignal::install(&window, [&window, &ended] {
    ended = true;
    window.close();
    // Written before the answer: Windows may end the process right after it.
    if (keyloft::HistoryService* history = window.history()) history->settle(std::chrono::seconds(2));
    QCoreApplication::exit(0);
  });
  if (auto code = window.startUp(programfolder::path())) endNow(window, *code);
  if (ended) endNow(window, 0);
  windowgone::endWhenDestroyed(window);
  endNow(window, app.exec());
}
