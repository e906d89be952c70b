// Files that never end (huge sparse lines, a pipe) are refused or cut short at once, in small memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "startupfixture.h"

namespace {

using namespace startuptest;

// Guide, flash and ending lines of 256 MiB and a title of 64 MiB (sparse
// files, so the disk holds nothing of them) cost little memory: each keeps
// only what its board or title bar shows.
TEST_F(KeyloftStartUp, EndlessTextLinesKeepOnlyWhatShows) {
  const suitetest::ScratchFolder dir("startup");
  const fs::path& root = dir.path();
  validFolder(root);
  const auto endless = [&](const char* name, const std::string& head, std::uintmax_t size,
                           const std::string& tail) {
    const fs::path p = root / "tt" / name;
    write(p, head);
    fs::resize_file(p, size);
    std::ofstream(p, std::ios::binary | std::ios::app) << tail;
  };
  endless("guideX1.txt", std::string(80, 'g'), std::uintmax_t{256} << 20, "\r\nsecond\r\n");
  endless("Flash.txt", "first", std::uintmax_t{256} << 20, "\r\n2\r\n3\r\n4\r\n5\r\n");
  endless("EndingFlash.txt", "", std::uintmax_t{256} << 20, "");
  endless("Title1.txt", std::string(300, 'T'), std::uintmax_t{64} << 20, "");
  const long before = peakRssKiB();
  const Started s = start(root, [](keyloft::KeyloftWindow& w) {
    const auto& t = w.form().tables;
    EXPECT_EQ(t.guideTexts[0], std::string(70, 'g'));
    EXPECT_EQ(t.guideTexts[1], "second");
    EXPECT_EQ(t.flashLines.size(), 5u);
    EXPECT_EQ(t.flashLines[0], "first" + std::string(65, '\0'));
    EXPECT_EQ(t.endingFlashLines, std::vector<std::string>{std::string(70, '\0')});
    EXPECT_EQ(w.windowTitle(), QString(255, u'T'));
  });
  const long grown = peakRssKiB() - before;
  EXPECT_TRUE(s.windowShown);
  EXPECT_TRUE(s.boxes.empty());
  EXPECT_LT(grown, 64 * 1024) << "peak memory grew by " << grown << " KiB";
}

// A lesson of 1 GiB whose first line never ends (a sparse file, so the disk
// holds nothing of it) is refused by its 40th character, in small memory.
TEST_F(KeyloftStartUp, EndlessFirstLineIsRefusedInSmallMemory) {
  const suitetest::ScratchFolder dir("startup");
  const fs::path& root = dir.path();
  validFolder(root);
  const fs::path lesson = root / "tt" / "ex.txt";
  write(lesson, std::string(64, 'a'));
  fs::resize_file(lesson, std::uintmax_t{1} << 30);
  const long before = peakRssKiB();
  const Started s = start(root);
  const long grown = peakRssKiB() - before;
  ASSERT_EQ(s.boxes.size(), 1);
  EXPECT_EQ(s.boxes.front().text.toStdString(), keyloft::refusals::lineTooLong.text);
  EXPECT_FALSE(s.anyTopLevelShown);
  EXPECT_LT(grown, 64 * 1024) << "peak memory grew by " << grown << " KiB";
}

// A pipe in place of a lesson file: no writer will ever come, so opening it
// as a file would wait for ever. Whichever loader meets it must refuse it at
// once. A helper thread watches for a reader stuck on the pipe and releases
// it, so a loader that waits fails this test instead of hanging it.
TEST_F(KeyloftStartUp, PipeInPlaceOfAFileIsRefusedNotWaitedOn) {
  for (const char* f : kFiles) {
    const std::string file = f;
    SCOPED_TRACE(file);
    const suitetest::ScratchFolder dir("startup");
    const fs::path& root = dir.path();
    validFolder(root);
    const fs::path pipe = root / "tt" / file;
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    std::atomic<bool> done{false}, readerWaited{false};
    std::thread rescue([&] {
      while (!done) {
        // Opening the writing end without blocking succeeds only while a reader waits.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          readerWaited = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const Started s = start(root);
    done = true;
    rescue.join();

    EXPECT_FALSE(readerWaited) << "start-up waited on the pipe";
    ASSERT_EQ(s.boxes.size(), 1);
    EXPECT_TRUE(s.boxes.front().text.contains(QString::fromStdString(file)))
        << s.boxes.front().text.toStdString();
    EXPECT_EQ(s.boxes.front().icon, dialogs::Icon::Stop);
    EXPECT_FALSE(s.anyTopLevelShown);
  }
}

}  // namespace
