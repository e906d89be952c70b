// Memory of the player window over many item picks, on an X display: how much
// more it holds after 300 picks than after the third, quick mouse picks and a
// held arrow key, against the same figure of one item left playing for as
// long. Each way runs in a fresh process of its own (this program started
// again with the way's name), so none inherits another's heap. The held key
// goes through the X server (xdotool), with real auto-repeat; the entries the
// selection moves on after the key is let go are counted too.
//
//   picks_bench                 all three ways, as rows of a Markdown table
//   picks_bench <way> <folder>  one way on a prepared folder (internal)
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "clipmaker.h"
#include "playerwindow.h"
#include "scratchfolder.h"

using chapterview::PlayerWindow;

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 500;
constexpr int kPicks = 300;
constexpr int kClickGapMs = 80;
// Long enough for either way of picking: 300 clicks or 300 repeats of a key.
constexpr int kPlayAloneMs = kPicks * kClickGapMs;
constexpr int kSettleMs = 2000;

double rssMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

void wait(int ms) {
  QTest::qWait(ms);
}

bool run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Three clips of ten seconds, in three formats, each the source of a third
// of the chapter's items (hard links, so the folder costs no more disc).
bool makeFolder(const fs::path& root) {
  const fs::path masters = root / "masters", course = root / "course", unit = course / "Unit";
  fs::create_directories(masters);
  fs::create_directories(unit);
  QFile readMe(QString::fromStdString((course / "readMe1st.txt").native()));
  if (!readMe.open(QIODevice::WriteOnly)) return false;
  readMe.write("Read me.\r\n");
  const char* const kinds[] = {"mp4", "avi", "wav"};
  for (const char* ext : kinds) {
    const QString clip = QString::fromStdString((masters / (std::string("clip.") + ext)).native());
    if (!suitetest::makeClip(clip, {.seconds = 10, .size = QStringLiteral("320x240")}).isEmpty())
      return false;
  }
  for (int i = 0; i < kItems; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "item %03d.%s", i, kinds[i % 3]);
    fs::create_hard_link(masters / (std::string("clip.") + kinds[i % 3]), unit / name);
  }
  return true;
}

QAbstractItemView* list(PlayerWindow& w) {
  return w.findChild<QAbstractItemView*>(QStringLiteral("lstMedia"));
}

int currentRow(PlayerWindow& w) {
  return list(w)->currentIndex().row();
}

void click(PlayerWindow& w, int row) {
  QAbstractItemView* v = list(w);
  const QModelIndex at = v->model()->index(row, 0);
  v->scrollTo(at);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
}

bool xdotool(const QStringList& args) {
  return run(QStringLiteral("xdotool"), args);
}

// One way, in this process: prints "<after 3rd> <after 300th> <run-on>".
int oneWay(const std::string& way, const QString& folder) {
  PlayerWindow w(QFile::encodeName(folder));
  w.start();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  w.activateWindow();
  wait(500);
  const int unit = w.cboChapter->findText(QStringLiteral("Unit"));
  w.cboChapter->setCurrentIndex(unit);
  emit w.cboChapter->activated(unit);
  if (list(w)->model()->rowCount() != kItems) return 1;

  const bool byKey = way == "held";
  if (byKey) {
    list(w)->setFocus();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(w.winId())});
    for (int i = 0; i < 3; ++i) {
      xdotool({QStringLiteral("key"), QStringLiteral("Down")});
      wait(kClickGapMs);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      click(w, i);
      wait(kClickGapMs);
    }
  }
  wait(kSettleMs);
  const double third = rssMiB();
  int runOn = 0;
  if (way == "alone") {
    wait(kPlayAloneMs);
  } else if (way == "clicks") {
    for (int i = 3; i < kPicks; ++i) {
      click(w, i);
      wait(kClickGapMs);
    }
  } else {
    xdotool({QStringLiteral("keydown"), QStringLiteral("Down")});
    QElapsedTimer t;
    t.start();
    while (currentRow(w) < kPicks - 1 && t.elapsed() < 120000) wait(5);
    xdotool({QStringLiteral("keyup"), QStringLiteral("Down")});
    const int released = currentRow(w);
    wait(kSettleMs);
    runOn = currentRow(w) - released;
  }
  wait(kSettleMs);
  std::printf("%.1f %.1f %d\n", third, rssMiB(), runOn);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    QApplication app(argc, argv);
    return oneWay(argv[1], QString::fromLocal8Bit(argv[2]));
  }
  if (!qEnvironmentVariableIsSet("DISPLAY")) {
    std::fprintf(stderr, "picks_bench: needs an X display\n");
    return 2;
  }
  const suitetest::ScratchFolder scratch("bench-picks");
  if (scratch.path().empty()) return 1;
  const fs::path& root = scratch.path();
  int rc = 0;
  if (!makeFolder(root)) {
    std::fprintf(stderr, "picks_bench: could not make the clips (ffmpeg)\n");
    rc = 1;
  }
  struct Figures {
    double third = 0, last = 0;
    int runOn = 0;
  };
  auto measure = [&](const char* way, Figures& f) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(argv[0]),
            {QString::fromLatin1(way), QString::fromStdString((root / "course").native())});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return false;
    return std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf %d", &f.third, &f.last, &f.runOn) == 3;
  };
  Figures alone, clicks, held;
  if (rc == 0 && !(measure("alone", alone) && measure("clicks", clicks) && measure("held", held))) {
    std::fprintf(stderr, "picks_bench: a run failed\n");
    rc = 1;
  }
  if (rc == 0) {
    const double floor = alone.last - alone.third;
    std::printf(
        "| figure | after 3rd | after %d | growth | over floor | goal |\n|---|---:|---:|---:|---:|---|\n",
        kPicks);
    std::printf("| one item playing as long (floor) | %.1f MiB | %.1f MiB | %+.1f MiB | | |\n", alone.third,
                alone.last, floor);
    for (const auto& [label, f] : {std::pair<const char*, Figures&>{"quick picks by mouse", clicks},
                                   std::pair<const char*, Figures&>{"held Down key", held}}) {
      const double growth = f.last - f.third;
      std::printf("| %s | %.1f MiB | %.1f MiB | %+.1f MiB | %+.1f MiB | <= +30 MiB |\n", label, f.third,
                  f.last, growth, growth - floor);
    }
    std::printf("\nHeld Down key: the selection moved on %d entries after the key was let go (goal 0).\n",
                held.runOn);
  }
  return rc;
}
