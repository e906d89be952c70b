// One copy per user: a running copy's lock holds however old it is; the lock
// of a copy that died is taken over.
#include "singlecopy.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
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
