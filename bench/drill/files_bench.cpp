// The drill's files at their limits. Loading: the largest lesson the limits
// allow (101 rows of 39 characters) with a guide line for every one of the
// 321 codes, the whole load step against reading the same five files' bytes.
// Refusing: a 1 GiB lesson whose first line never ends, which the limits
// refuse at its 40th character, so neither its time nor its memory should
// grow with the file. A 2 GiB guide line: read through once, only its first
// 70 characters kept, so time grows with the file and memory does not. The
// big files are sparse (nothing of them on disc) and removed at the end.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "compare.h"
#include "frmkeyloft.h"
#include "lessonfixture.h"
#include "procstatus.h"

namespace {

bool loadOnce(const bench::LessonFixture& fixture, suitetest::FakePlatform& platform) {
  keyloft::frmKeyloft form(platform);
  form.create();
  return form.load(fixture.folder());
}

// The growth of the peak resident set while work runs, in a child forked
// off this process, so that nothing an earlier run touched is counted.
template <class Work>
std::optional<long> childPeakKiB(Work work) {
  struct Result {
    bool ok;
    long kib;
  };
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Result r{false, 0};
    r.kib = bench::peakGrowthKiB([&] { r.ok = work(); });
    r.ok = r.ok && r.kib >= 0;
    if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Result r{false, 0};
  const bool got = read(fds[0], &r, sizeof r) == sizeof r;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got || !r.ok) return std::nullopt;
  return r.kib;
}

// Peak growth of one refusal of the lesson, the form's own memory included.
std::optional<long> refusalPeakKiB(const bench::LessonFixture& fixture) {
  return childPeakKiB([&] {
    suitetest::FakePlatform platform;
    keyloft::frmKeyloft form(platform);
    form.create();
    return !form.load(fixture.folder()) && !platform.endRequests.empty();
  });
}

}  // namespace

int main() {
  const bench::LessonFixture largest;
  suitetest::FakePlatform platform;
  if (!loadOnce(largest, platform)) {
    std::fprintf(stderr, "files_bench: the largest valid lesson was refused: %s\n",
                 (platform.messages.empty() ? "" : platform.messages.back().text.c_str()));
    return 1;
  }
  static const char* const files[] = {"Title1.txt", "guideX1.txt", "ex.txt", "Flash.txt", "EndingFlash.txt"};
  std::size_t sink = 0;
  bench::printHeader();
  bench::compare({{"read the five files' bytes (floor)",
                   {},
                   [&] {
                     for (const char* f : files) sink += bench::readWhole(largest.file(f), 1 << 16);
                   },
                   1,
                   ""},
                  {"create + load, 101 x 39 lesson, 321-line guide",
                   {},
                   [&] { sink += loadOnce(largest, platform); },
                   1,
                   "(no goal; start-up share)"}},
                 41);

  // The endless first line: 40 characters, then a hole of zero bytes to 1 GiB
  // and no line end anywhere.
  const bench::LessonFixture endless(1);
  const auto ex = endless.file("ex.txt");
  {
    const int fd = open(ex.c_str(), O_WRONLY | O_TRUNC);
    const std::string start(40, 'a');
    if (fd < 0 || write(fd, start.data(), start.size()) != static_cast<ssize_t>(start.size()) ||
        ftruncate(fd, off_t{1} << 30) != 0) {
      std::perror("files_bench: making the 1 GiB lesson");
      return 1;
    }
    close(fd);
  }
  // Memory: the peak resident set of one refusal in a fresh child, less that
  // of refusing a lesson of the same first line and nothing after it, so
  // only what the file's size costs is left.
  const bench::LessonFixture shortLine(1);
  {
    std::FILE* f = std::fopen(shortLine.file("ex.txt").c_str(), "wb");
    std::fputs(std::string(40, 'a').c_str(), f);
    std::fclose(f);
  }
  std::vector<double> extraKiB;
  bool refused = true;
  for (int i = 0; i < 5; ++i) {
    const auto big = refusalPeakKiB(endless), small = refusalPeakKiB(shortLine);
    refused = refused && big && small;
    if (big && small) extraKiB.push_back(static_cast<double>(*big - *small));
  }
  suitetest::FakePlatform refusedPlatform;
  const auto t0 = std::chrono::steady_clock::now();
  const bool loaded = loadOnce(endless, refusedPlatform);
  const auto t1 = std::chrono::steady_clock::now();
  if (loaded || refusedPlatform.endRequests.empty() || !refused) {
    std::fprintf(stderr, "files_bench: the 1 GiB lesson was not refused\n");
    return 1;
  }
  bench::compare({{"read the lesson's first 64 KiB (floor)",
                   {},
                   [&] {
                     std::FILE* f = std::fopen(ex.c_str(), "rb");
                     std::vector<char> buf(1 << 16);
                     sink += std::fread(buf.data(), 1, buf.size(), f);
                     std::fclose(f);
                   },
                   1,
                   ""},
                  {"create + load refusing the 1 GiB lesson",
                   {},
                   [&] {
                     suitetest::FakePlatform p;
                     sink += loadOnce(endless, p);
                   },
                   1,
                   "< 10 ms"}},
                 21);
  std::printf("| 1 GiB lesson: first refusal | %s | | < 10 ms | 1 |\n",
              bench::formatUs(std::chrono::duration<double, std::micro>(t1 - t0).count()).c_str());
  std::printf("| 1 GiB lesson: extra peak memory of the refusal | %.0f KiB | | < 1024 KiB | %zu |\n",
              bench::medianOf(extraKiB), extraKiB.size());
  // The same measure on a reader that does keep what it reads, to show that
  // it sees memory that a refusal would hold.
  const auto control = childPeakKiB([&] {
    std::string held(std::size_t{4} << 20, '\0');
    std::FILE* f = std::fopen(ex.c_str(), "rb");
    const bool ok = f && std::fread(held.data(), 1, held.size(), f) == held.size();
    if (f) std::fclose(f);
    return ok;
  });
  if (control) std::printf("| check of the measure: 4 MiB of the file held | %ld KiB | | | 1 |\n", *control);
  // The 2 GiB guide line: 80 characters, a hole of zero bytes, then a line
  // end and one more line.
  const bench::LessonFixture longGuide;
  const auto guide = longGuide.file("guideX1.txt");
  const auto freshHole = longGuide.folder() / "fresh-hole";
  for (const auto& p : {guide, freshHole}) {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string start(80, 'g'), end = "\r\nsecond\r\n";
    const off_t size = off_t{2} << 30;
    if (fd < 0 || write(fd, start.data(), start.size()) != static_cast<ssize_t>(start.size()) ||
        pwrite(fd, end.data(), end.size(), size) != static_cast<ssize_t>(end.size())) {
      std::perror("files_bench: making the 2 GiB guide");
      return 1;
    }
    close(fd);
  }
  // The first read of a hole fills the page cache with zeros, which later
  // reads find there: the first load is quoted on its own, beside the first
  // read of a fresh hole of the same size.
  const auto h0 = std::chrono::steady_clock::now();
  sink += bench::readWhole(freshHole, 1 << 16);
  const auto h1 = std::chrono::steady_clock::now();
  std::filesystem::remove(freshHole);
  suitetest::FakePlatform guidePlatform;
  const auto g0 = std::chrono::steady_clock::now();
  const bool guideLoaded = loadOnce(longGuide, guidePlatform);
  const auto g1 = std::chrono::steady_clock::now();
  if (!guideLoaded) {
    std::fprintf(stderr, "files_bench: the 2 GiB guide was refused: %s\n",
                 (guidePlatform.messages.empty() ? "" : guidePlatform.messages.back().text.c_str()));
    return 1;
  }
  const auto loadPeakKiB = [](const bench::LessonFixture& fixture) {
    return childPeakKiB([&] {
      suitetest::FakePlatform p;
      keyloft::frmKeyloft form(p);
      form.create();
      return form.load(fixture.folder());
    });
  };
  std::vector<double> guideExtraKiB;
  for (int i = 0; i < 3; ++i) {
    const auto big = loadPeakKiB(longGuide), normal = loadPeakKiB(largest);
    if (big && normal) guideExtraKiB.push_back(static_cast<double>(*big - *normal));
  }
  std::printf("\n");
  bench::printHeader();
  bench::compare(
      {{"read the 2 GiB guide's bytes (floor)", {}, [&] { sink += bench::readWhole(guide, 1 << 16); }, 1, ""},
       {"create + load with a 2 GiB guide line",
        {},
        [&] {
          suitetest::FakePlatform p;
          sink += loadOnce(longGuide, p);
        },
        1,
        "< 3 s"}},
      5);
  const double coldFloor = std::chrono::duration<double, std::micro>(h1 - h0).count();
  const double coldLoad = std::chrono::duration<double, std::micro>(g1 - g0).count();
  std::printf("| 2 GiB guide: first read of a fresh hole of its size (floor) | %s | 1.00 | | 1 |\n",
              bench::formatUs(coldFloor).c_str());
  std::printf("| 2 GiB guide line: first load (holes not yet cached) | %s | %.2f | < 3 s | 1 |\n",
              bench::formatUs(coldLoad).c_str(), coldFloor > 0 ? coldLoad / coldFloor : 0);
  std::printf("| 2 GiB guide line: extra peak memory of the load | %.0f KiB | | < 50 MiB | %zu |\n",
              bench::medianOf(guideExtraKiB), guideExtraKiB.size());

  std::string shown = refusedPlatform.messages.empty() ? std::string() : refusedPlatform.messages.back().text;
  for (std::size_t at = 0; (at = shown.find('\r', at)) != std::string::npos;) shown.replace(at, 1, "\\r");
  std::printf("\nRefusal shown: \"%s\"\n", shown.c_str());
  return sink == 0;
}
