// Memory of each program's window before and after its first item plays, on
// an X display: resident memory 300 ms after the window has shown, and
// resident and peak memory once the first item has played for 3 s (Keyloft's
// music, Chapterview's video). Each program and each round runs in a fresh
// process of its own (this program started again with the program's name),
// so none inherits another's heap; the figure is the median of the rounds.
//
//   firstplay_bench [rounds] [keyloft-folder]
//                               both programs, as rows of a Markdown table;
//                               keyloft-folder holds tt/ (default dist/Keyloft)
//   firstplay_bench <program> <folder> <clip>   one round (internal)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clipmaker.h"
#include "keyloftwindow.h"
#include "mediastrip.h"
#include "playerwindow.h"
#include "scratchfolder.h"

using chapterview::PlayerWindow;

namespace fs = std::filesystem;

namespace {

constexpr int kShownSettleMs = 300;
constexpr int kPlayMs = 3000;

double statusMiB(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::char_traits<char>::length(field)))
                 .trimmed()
                 .split(' ')
                 .first()
                 .toDouble() /
             1024;
  return 0;
}

// Plays the clip in the strip until it has played kPlayMs; prints
// "<shown> <after> <peak>" (MiB).
int measure(QWidget& window, MediaStrip& strip, const QString& clip) {
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(kShownSettleMs);
  const double shown = statusMiB("VmRSS:");
  strip.setURL(clip);
  strip.play();
  QElapsedTimer t;
  t.start();
  while (strip.position() < kPlayMs / 1000.0 && t.elapsed() < 30000) QTest::qWait(20);
  if (strip.position() < kPlayMs / 1000.0) {
    std::fprintf(stderr, "firstplay_bench: the clip did not play (%s)\n", qPrintable(strip.statusText()));
    return 1;
  }
  std::printf("%.2f %.2f %.2f\n", shown, statusMiB("VmRSS:"), statusMiB("VmHWM:"));
  return 0;
}

int oneRound(const std::string& program, const QString& folder, const QString& clip) {
  if (program == "keyloft") {
    keyloft::KeyloftWindow w;
    if (w.startUp(QFile::encodeName(folder).toStdString())) return 1;
    auto* strip = w.findChild<MediaStrip*>();
    return strip ? measure(w, *strip, clip) : 1;
  }
  PlayerWindow w(QFile::encodeName(folder));
  w.start();
  return measure(w, *w.wmp, clip);
}

// A 10 s clip of each kind the programs meet first: music for the drill, a
// video with sound for the player, beside a course of one chapter.
bool makeClips(const fs::path& root) {
  const fs::path unit = root / "course" / "Unit";
  fs::create_directories(unit);
  QFile readMe(QString::fromStdString((root / "course" / "readMe1st.txt").native()));
  if (!readMe.open(QIODevice::WriteOnly)) return false;
  readMe.write("Read me.\r\n");
  const suitetest::Clip clip{.seconds = 10, .size = QStringLiteral("320x240")};
  return suitetest::makeClip(QString::fromStdString((root / "music.mp3").native()), clip).isEmpty() &&
         suitetest::makeClip(QString::fromStdString((unit / "lesson.mp4").native()), clip).isEmpty();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) {
    QApplication app(argc, argv);
    return oneRound(argv[1], QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (!qEnvironmentVariableIsSet("DISPLAY")) {
    std::fprintf(stderr, "firstplay_bench: needs an X display\n");
    return 2;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path self = fs::absolute(argv[0]);
  const fs::path keyloftFolder =
      argc > 2 ? fs::path(argv[2]) : self.parent_path().parent_path().parent_path() / "dist" / "Keyloft";
  const suitetest::ScratchFolder scratch("bench-firstplay");
  if (scratch.path().empty()) return 1;
  const fs::path& root = scratch.path();
  int rc = 0;
  if (!makeClips(root)) {
    std::fprintf(stderr, "firstplay_bench: could not make the clips (ffmpeg)\n");
    rc = 1;
  }
  struct Row {
    const char* label;
    const char* program;
    fs::path folder, clip;
    std::vector<double> shown, after, peak;
  };
  Row rows[] = {{"Keyloft, music", "keyloft", keyloftFolder, root / "music.mp3", {}, {}, {}},
                {"Chapterview, video",
                 "chapterview",
                 root / "course",
                 root / "course" / "Unit" / "lesson.mp4",
                 {},
                 {},
                 {}}};
  // Alternated, so a busy minute weighs on both programs alike.
  for (int r = 0; r < rounds && rc == 0; ++r) {
    for (Row& row : rows) {
      QProcess p;
      p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p.start(QString::fromStdString(self.native()),
              {QString::fromLatin1(row.program), QString::fromStdString(row.folder.native()),
               QString::fromStdString(row.clip.native())});
      double shown = 0, after = 0, peak = 0;
      if (!p.waitForFinished(120000) || p.exitCode() != 0 ||
          std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf %lf", &shown, &after, &peak) != 3) {
        std::fprintf(stderr, "firstplay_bench: a round of %s failed\n", row.program);
        rc = 1;
        break;
      }
      row.shown.push_back(shown);
      row.after.push_back(after);
      row.peak.push_back(peak);
    }
  }
  if (rc == 0) {
    std::printf(
        "| program, first item | shown (RSS) | after 3 s of play (RSS) | peak (HWM) |\n"
        "|---|---:|---:|---:|\n");
    for (const Row& row : rows)
      std::printf("| %s | %.1f MiB | %.1f MiB | %.1f MiB |\n", row.label, median(row.shown),
                  median(row.after), median(row.peak));
    std::printf("\nMedians of %d rounds, each in a fresh process.\n", rounds);
  }
  return rc;
}
