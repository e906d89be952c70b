// docmaker SOURCE PDF: makes PDF from SOURCE (.md or .html), or says why not
// and exits with 1, so the build stops instead of shipping a broken document.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

#include "docmaker.h"

int main(int argc, char** argv) {
  // Fonts need a GUI application; the build has no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: docmaker SOURCE.md|SOURCE.html OUTPUT.pdf\n");
    return 2;
  }
  docmaker::Loaded loaded = docmaker::loadSource(args[1]);
  QString error = loaded.error;
  if (error.isEmpty()) error = docmaker::writePdf(*loaded.doc, loaded.title, args[2]);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "docmaker: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
