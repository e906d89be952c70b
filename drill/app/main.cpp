// Keyloft: a typing drill that reads its lesson from the tt folder beside
// the program, and keeps the student's runs in the desktop's data folder.
#include <QApplication>
#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
  if (auto code = commandline::answerInfo(argc, argv, kHelp)) return *code;
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  if (auto code = commandline::refuseLeftovers(args.argc(), args.argv())) return *code;
  keyloft::KeyloftWindow window;
  window.keepHistory(keyloft::historyPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  window.keepOptions(keyloft::optionsFile(files::stateFolder("keyloft")));
  // Ended by the desktop (log-out, shut-down): closed as by its close box, so
  // an unfinished run is kept. quit() also ends a box's own event loop.
  endsignal::install(&window, [&window] {
    window.close();
    QCoreApplication::quit();
  });
  if (auto code = window.startUp(programfolder::path())) return *code;
  windowgone::endWhenDestroyed(window);
  return app.exec();
}
