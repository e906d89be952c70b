// One copy per user: a running copy's lock holds however old it is; the lock
// of a copy that died is taken over.
#include "singlecopy.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

#include "qtpath.h"
#include "scratchfolder.h"

namespace {

const char* const childEnv = "SINGLECOPY_TEST_HOLD";

class SingleCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(runtime_.path().empty());
    qputenv("XDG_RUNTIME_DIR", runtime_.path().c_str());
  }
  suitetest::ScratchFolder runtime_{"runtime"};
};

TEST_F(SingleCopyTest, SecondCopyIsRefusedWhileTheFirstLives) {
  auto first = std::make_unique<SingleCopy>(QStringLiteral("Prog"));
  EXPECT_FALSE(first->anotherCopyRunning());
  EXPECT_TRUE(first->lockPath().startsWith(suitetest::qtPath(runtime_.path())));

  SingleCopy second(QStringLiteral("Prog"));
  EXPECT_TRUE(second.anotherCopyRunning());
  SingleCopy otherProgram(QStringLiteral("Other"));
  EXPECT_FALSE(otherProgram.anotherCopyRunning());

  // A copy that has run for an hour still holds its lock.
  const std::string lock = QFile::encodeName(first->lockPath()).toStdString();
  utimbuf old{};
  old.actime = old.modtime = time(nullptr) - 3600;
  ASSERT_EQ(utime(lock.c_str(), &old), 0);
  SingleCopy third(QStringLiteral("Prog"));
  EXPECT_TRUE(third.anotherCopyRunning());

  first.reset();
  SingleCopy fourth(QStringLiteral("Prog"));
  EXPECT_FALSE(fourth.anotherCopyRunning());
  EXPECT_FALSE(fourth.anotherCopyRunning());  // asked again: it is still ours
}

TEST_F(SingleCopyTest, LockOfAKilledCopyIsTakenOver) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(childEnv), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=SingleCopyChild.DISABLED_HoldsTheLock")});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray out;
  while (!out.contains("locked\n") && child.waitForReadyRead(30000)) out += child.readAll();
  ASSERT_TRUE(out.contains("locked\n")) << out.toStdString();

  EXPECT_TRUE(SingleCopy(QStringLiteral("Prog")).anotherCopyRunning());
  child.kill();
  child.waitForFinished();
  EXPECT_FALSE(SingleCopy(QStringLiteral("Prog")).anotherCopyRunning());
}

// Whatever lies in the lock's place, only a live copy keeps a second out: an
// empty, garbled or dangling lock, another machine's, or a folder.
TEST_F(SingleCopyTest, DamagedLockDoesNotLockOut) {
  const QString path = suitetest::qtPath(runtime_.path()) + QStringLiteral("/Prog.lock");
  const auto writeLock = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  const struct {
    const char* what;
    std::function<void()> make;
  } rows[] = {
      {"empty", [&] { writeLock({}); }},
      {"garbled", [&] { writeLock("\xFF\x00 not a lock\n\n\n"); }},
      {"another machine's",
       [&] {
         writeLock(QByteArray::number(QCoreApplication::applicationPid()) + "\nProg\nelsewhere.example\n");
       }},
      {"dangling link",
       [&] { QFile::link(suitetest::qtPath(runtime_.path()) + QStringLiteral("/nowhere"), path); }},
      {"a folder", [&] { QDir().mkpath(path + QStringLiteral("/inside")); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    r.make();
    {
      SingleCopy copy(QStringLiteral("Prog"));
      EXPECT_FALSE(copy.anotherCopyRunning());
      // Where a lock could be taken, it now keeps a second copy out.
      if (QFileInfo(path).isFile()) {
        EXPECT_TRUE(SingleCopy(QStringLiteral("Prog")).anotherCopyRunning());
      }
    }
    QDir(path).removeRecursively();
    QFile::remove(path);
  }
}

// The child of the test above, run only by it: takes the lock and waits to be killed.
TEST(SingleCopyChild, DISABLED_HoldsTheLock) {
  ASSERT_TRUE(qEnvironmentVariableIsSet(childEnv));
  SingleCopy copy(QStringLiteral("Prog"));
  ASSERT_FALSE(copy.anotherCopyRunning());
  fputs("locked\n", stdout);
  fflush(stdout);
  for (;;) pause();
}

}  // namespace
