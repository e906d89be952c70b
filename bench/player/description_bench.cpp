// Texts too large to show whole, in the player window (offscreen): a media
// choice whose description is 1 GiB, and the window's start-up on a read-me
// of 1 GiB, each until the description box has painted, against the same
// step on a text of one kilobyte in the same run. Both big files are 2 MiB
// of CR LF lines followed by a hole (nothing of it on disc); the window
// reads no further than the first 1 MiB. Memory: the growth of the peak
// resident set over the step (peak reset through /proc/self/clear_refs).
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "compare.h"
#include "paintcounter.h"
#include "playerwindow.h"
#include "procstatus.h"
#include "scratchfolder.h"

using chapterview::PlayerWindow;

namespace {

namespace fs = std::filesystem;

// A text of lines, `size` bytes long: 2 MiB of lines, then a hole.
void writeText(const fs::path& file, off_t size) {
  std::string head;
  const std::string line = "A line of the course text, as a teacher might write it.\r\n";
  while (head.size() < std::min<std::size_t>(2u << 20, static_cast<std::size_t>(size))) head += line;
  head.resize(std::min<std::size_t>(head.size(), static_cast<std::size_t>(size)));
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
      ftruncate(fd, size) != 0) {
    std::perror("description_bench: writing a text");
    std::exit(1);
  }
  close(fd);
}

class Content {
 public:
  explicit Content(off_t readMeSize) : dir_("bench-descriptions"), root_(dir_.path()) {
    if (root_.empty()) std::exit(1);
    fs::create_directory(root_ / "C");
    writeText(root_ / "readMe1st.txt", readMeSize);
    for (const char* media : {"big.wav", "small.wav"}) std::ofstream(root_ / "C" / media) << "x";
    writeText(root_ / "C" / "Desc_big.txt", off_t{1} << 30);
    writeText(root_ / "C" / "Desc_small.txt", 1024);
  }
  QString path() const { return QString::fromStdString(root_.string()); }

 private:
  suitetest::ScratchFolder dir_;
  const fs::path& root_;
};

}  // namespace

int peakChild(const QString& what);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--peak") return peakChild(QString::fromLatin1(argv[2]));
  const Content bigReadMe(off_t{1} << 30), smallReadMe(1024);
  bench::PaintCounter counter;
  const auto painted = [&](QWidget* w, long before) {
    for (int i = 0; i < 20 && counter.paints == before; ++i) QApplication::processEvents();
    (void)w;
  };

  // Start-up: a new window each time, until its description box has painted.
  std::unique_ptr<PlayerWindow> started;
  const auto startOn = [&](const Content& content) {
    started.reset();
    started = std::make_unique<PlayerWindow>(content.path());
    started->txtDescription->viewport()->installEventFilter(&counter);
    const long before = counter.paints;
    started->start();
    painted(started.get(), before);
  };
  startOn(bigReadMe);
  const bool readMeCut = started->txtDescription->toPlainText().endsWith(QStringLiteral("is shown.]"));

  // Media choice: the description box refilled, painted.
  PlayerWindow window(smallReadMe.path());
  window.start();
  window.txtDescription->viewport()->installEventFilter(&counter);
  window.cboChapter->setCurrentIndex(0);
  emit window.cboChapter->activated(0);
  QApplication::processEvents();
  const auto rowOf = [&](const char* name) {
    const QAbstractItemModel* m = window.lstMedia->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, 0).data().toString() == QLatin1String(name)) return i;
    return -1;
  };
  const int big = rowOf("big.wav"), small = rowOf("small.wav");
  if (big < 0 || small < 0 || !readMeCut) {
    std::fprintf(stderr, "description_bench: the fixture did not show as made\n");
    return 1;
  }
  const auto pick = [&](int row) {
    const long before = counter.paints;
    window.lstMedia->setCurrentIndex(window.lstMedia->model()->index(row, 0));
    painted(&window, before);
  };
  pick(big);
  pick(small);

  bench::printHeader();
  bench::compare(
      {{"media choice, 1 KiB description (floor)", [&] { pick(big); }, [&] { pick(small); }, 1, ""},
       {"media choice, 1 GiB description", [&] { pick(small); }, [&] { pick(big); }, 1, "< 2 s"}},
      11);
  bench::compare({{"start-up, 1 KiB read-me (floor)", {}, [&] { startOn(smallReadMe); }, 1, ""},
                  {"start-up, 1 GiB read-me", {}, [&] { startOn(bigReadMe); }, 1, "< 2 s"}},
                 11);
  started.reset();

  // Memory in fresh processes, each running one step: within this one the
  // heap already holds what earlier steps freed, and would hide the growth.
  const auto child = [&](const char* what) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::fromLatin1(what)});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().toDouble();
  };
  std::vector<double> descKiB, smallKiB, readMeKiB, smallReadMeKiB;
  for (int i = 0; i < 3; ++i) {
    descKiB.push_back(child("description-big"));
    smallKiB.push_back(child("description-small"));
    readMeKiB.push_back(child("readme-big"));
    smallReadMeKiB.push_back(child("readme-small"));
  }
  std::printf("| extra peak memory: 1 GiB description choice | %.0f KiB | | < 100 MiB | 3 |\n",
              bench::medianOf(descKiB) - bench::medianOf(smallKiB));
  std::printf("| extra peak memory: start-up on the 1 GiB read-me | %.0f KiB | | < 100 MiB | 3 |\n",
              bench::medianOf(readMeKiB) - bench::medianOf(smallReadMeKiB));
  std::printf("| check of the measure: 4 MiB held in the choice's process | %.0f KiB | | | 3 |\n",
              child("control") - bench::medianOf(smallKiB));
  return 0;
}

// One step in a process of its own; prints the peak growth in KiB.
int peakChild(const QString& what) {
  const bool bigReadMe = what == QStringLiteral("readme-big");
  const Content content(bigReadMe ? off_t{1} << 30 : 1024);
  if (what.startsWith(QStringLiteral("readme"))) {
    const long before = bench::statusKiB("VmRSS:");
    PlayerWindow w(content.path());
    w.start();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    std::printf("%ld\n", bench::statusKiB("VmHWM:") - before);
    return 0;
  }
  PlayerWindow w(content.path());
  w.start();
  w.cboChapter->setCurrentIndex(0);
  emit w.cboChapter->activated(0);
  QApplication::processEvents();
  const auto pick = [&](const char* name) {
    const QAbstractItemModel* m = w.lstMedia->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, 0).data().toString() == QLatin1String(name))
        w.lstMedia->setCurrentIndex(m->index(i, 0));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  };
  pick("small.wav");
  std::string held;
  std::printf("%ld\n", bench::peakGrowthKiB([&] {
                if (what == QStringLiteral("control")) {
                  pick("small.wav");
                  held.assign(std::size_t{4} << 20, 'x');
                } else {
                  pick(what == QStringLiteral("description-big") ? "big.wav" : "small.wav");
                }
              }));
  return held.empty() ? 0 : 0;
}
