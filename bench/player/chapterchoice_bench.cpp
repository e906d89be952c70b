// The player window's whole chapter choice on a chapter of 100,000 files of
// which 10,000 are media: the choice as the chapter box delivers it, until
// the refilled list has painted, against a bare read of the same folder in
// the same run. Before each timed choice an empty chapter is chosen, so that
// every timed choice replaces a full list.
#include <dirent.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <cstdio>
#include <filesystem>

#include "catalogue.h"
#include "chapterfixture.h"
#include "compare.h"
#include "paintcounter.h"
#include "playerwindow.h"

namespace {

std::size_t bareRead(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return 0;
  while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  return names.size();
}

using bench::PaintCounter;

using chapterview::PlayerWindow;

double rssMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %lf", &kib) == 1) break;
  std::fclose(f);
  return kib / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::ChapterFixture fixture;
  std::filesystem::create_directory(fixture.folder() + "/Unit 0");

  PlayerWindow window(QString::fromStdString(fixture.folder()));
  window.start();
  QApplication::processEvents();
  const int big = window.cboChapter->findText(QString::fromLatin1(bench::ChapterFixture::chapter));
  const int empty = window.cboChapter->findText(QStringLiteral("Unit 0"));
  if (big < 0 || empty < 0) {
    std::fprintf(stderr, "chapterchoice_bench: the chapter box lacks the fixture's chapters\n");
    return 1;
  }
  PaintCounter counter;
  window.lstMedia->viewport()->installEventFilter(&counter);

  auto choose = [&](int index) {
    window.cboChapter->setCurrentIndex(index);
    emit window.cboChapter->activated(index);
    const long before = counter.paints;
    // The repaint is posted; deliver it, as the event loop would next.
    for (int i = 0; i < 10 && counter.paints == before; ++i) QApplication::processEvents();
  };
  // What the window holds for the chapter's list: resident memory before and
  // after its first choice of the big chapter. An empty chapter is chosen
  // first, so the player that a chapter choice prepares is not counted.
  choose(empty);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const double before = rssMiB();
  choose(big);
  const double held = rssMiB() - before;
  const int listed = window.lstMedia->model()->rowCount();
  if (listed != bench::ChapterFixture::media) {
    std::fprintf(stderr, "chapterchoice_bench: the list holds %d names, not %d\n", listed,
                 bench::ChapterFixture::media);
    return 1;
  }

  const chapterview::Catalogue catalogue(fixture.folder());
  // The list alone, outside the window, refilled from names listed once:
  // each item made inside the list and given its data after, every row
  // measured; and with one row height for all, each item complete before it
  // goes in. The gap between the two is what the window's way of filling
  // its list decides.
  const std::vector<std::string> names = catalogue.listMediaFiles(fixture.chapter).value;
  QListWidget plainList, quickList;

  quickList.setUniformItemSizes(true);
  for (QListWidget* l : {&plainList, &quickList}) {
    l->setGeometry(window.lstMedia->geometry());
    l->show();
    l->viewport()->installEventFilter(&counter);
  }
  auto painted = [&] {
    const long before = counter.paints;
    for (int i = 0; i < 10 && counter.paints == before; ++i) QApplication::processEvents();
  };
  auto fillPlain = [&] {
    plainList.clear();
    for (const std::string& n : names) {
      auto* item = new QListWidgetItem(QString::fromStdString(n), &plainList);
      item->setData(Qt::UserRole, QByteArray::fromStdString(n));
    }
    painted();
  };
  auto fillQuick = [&] {
    quickList.clear();
    for (const std::string& n : names) {
      auto* item = new QListWidgetItem(QString::fromStdString(n));
      item->setData(Qt::UserRole, QByteArray::fromStdString(n));
      quickList.addItem(item);
    }
    painted();
  };
  std::size_t sink = 0;
  bench::printHeader();
  bench::compare({{"bare folder read, 100,000 names (floor)",
                   {},
                   [&] { sink += bareRead(fixture.chapterFolder()); },
                   1,
                   ""},
                  {"Catalogue::listMediaFiles alone",
                   {},
                   [&] { sink += catalogue.listMediaFiles(fixture.chapter).value.size(); },
                   1,
                   "<= 1.5 x floor"},
                  {"chapter choice: list refilled with 10,000 names, painted", [&] { choose(empty); },
                   [&] { choose(big); }, 1, "<= 3 x floor"},
                  {"reference: the list alone, items made inside it, then their data",
                   [&] { plainList.clear(); }, fillPlain, 1, ""},
                  {"reference: the list alone, uniform item sizes, items complete before insertion",
                   [&] { quickList.clear(); }, fillQuick, 1, ""}},
                 11);
  std::printf("\nResident memory the window's list of 10,000 names adds at its first choice: %+.1f MiB.\n",
              held);
  return sink == 0;
}
