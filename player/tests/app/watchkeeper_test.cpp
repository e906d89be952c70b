// The history reaches the window's thread as a queued call, and what the
// window hands on reaches the file; without a usable file the session still
// remembers.
#include "watchkeeper.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

using namespace chapterview;

namespace {

// Two keepers in turn use the same log and course folder. The first writes a place and an option,
// the second must find both.
TEST(WatchKeeper, LoadsOnItsOwnThreadAndWritesWhatItIsHanded) {
  QTemporaryDir dir;
  const std::string log = dir.filePath(QStringLiteral("state/chapterview/watched.log")).toStdString();
  const std::string course = dir.filePath(QStringLiteral("course")).toStdString();
  std::filesystem::create_directories(course);
  const FileStamp stamp{10, 20};
  {
    // The inner scope destroys this keeper before the next one opens the log, so what that one
    // knows has come through the file.
    WatchKeeper keeper(course, log);
    // The queued call cannot arrive until wait() runs the event loop, so the check below cannot
    // lose a race against a fast disk.
    QSignalSpy loaded(&keeper, &WatchKeeper::historyLoaded);
    EXPECT_FALSE(keeper.watching().isLoaded()) << "the disk is never waited for";
    ASSERT_TRUE(loaded.wait(5000));
    keeper.watching().begin("c/a.mp4", stamp);
    keeper.watching().progress(42000, 600000);
    keeper.watching().keepPlace();
    keeper.watching().setOption("playNext", true);
    EXPECT_TRUE(keeper.waitWritten(5000));
    EXPECT_EQ(keeper.problem(), "");
  }
  WatchKeeper again(course + "/.", log);  // the same course by another spelling
  QSignalSpy loaded(&again, &WatchKeeper::historyLoaded);
  ASSERT_TRUE(loaded.wait(5000));
  // The same name and stamp give back the kept place, 42000 of 600000.
  EXPECT_EQ(again.watching().begin("c/a.mp4", stamp), 42000);
  EXPECT_TRUE(again.watching().option("playNext", false));
}

TEST(WatchKeeper, WithoutAFileTheSessionStillRemembers) {
  QTemporaryDir dir;
  // A plain file stands where the log's folder would have to be, so blocker/watched.log cannot be
  // created.
  std::ofstream(dir.filePath(QStringLiteral("blocker")).toStdString()) << "a file, not a folder";
  WatchKeeper keeper(dir.path().toStdString(),
                     dir.filePath(QStringLiteral("blocker/watched.log")).toStdString());
  QSignalSpy loaded(&keeper, &WatchKeeper::historyLoaded);
  ASSERT_TRUE(loaded.wait(5000));
  keeper.watching().begin("c/a.mp4", FileStamp{1, 2});
  keeper.watching().progress(30000, 0);
  keeper.watching().keepPlace();
  // The wait still succeeds; that nothing could be stored shows in problem() alone.
  EXPECT_TRUE(keeper.waitWritten(5000));
  EXPECT_NE(keeper.problem(), "");
  EXPECT_EQ(keeper.watching().begin("c/a.mp4", FileStamp{1, 2}), 30000);
}

}  // namespace
