// Chapterview: plays the chapters of videos in the folder beside the program.
#include <QApplication>

#include "appidentity.h"
#include "commandline.h"
#include "displayplatform.h"
#include "endsignal.h"
#include "playerwindow.h"
#include "watchkeeper.h"
#include "windowgone.h"

namespace {

constexpr const char* kHelp =
    "Usage: %s [OPTION]...\n"
    "Video player for a course of chapters.\n"
    "\n"
    "Pick a chapter, then an item: its description is shown and it plays.\n"
    "The course is the folder that holds the program file: each subfolder is a\n"
    "chapter and the media files in it are its items. To watch a course of your\n"
    "own, copy the program's whole folder, put your chapters and readMe1st.txt\n"
    "in the copy in place of the sample ones and start the copy.\n"
    "\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto code = commandline::answerInfo(argc, argv, kHelp)) return *code;
  displayplatform::Arguments args(argc, argv);
  QApplication app(args.argc(), args.argv());
  if (auto code = commandline::refuseLeftovers(args.argc(), args.argv())) return *code;
  appidentity::set("Chapterview");
  // The content lies beside the program, wherever the folder was copied.
  chapterview::PlayerWindow window(chapterview::PlayerWindow::programFolder());
  // Ended by the desktop (log-out, shut-down): closed as by its close box, so
  // the place in the item is kept, and written before the answer, since
  // Windows may end the process right after it.
  endsignal::install(&window, [&window] {
    window.close();
    window.watcher().keeper().waitWritten(2000);
    QCoreApplication::exit(0);
  });
  window.start();
  windowgone::endWhenDestroyed(window);
  return app.exec();
}
