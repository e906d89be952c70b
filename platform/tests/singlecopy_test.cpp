// One copy per user: a running copy's lock holds however old it is; the lock
// of a copy that died is taken over.
#include "singlecopy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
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

// Without a runtime folder of the user's own, the lock goes to a folder in the
// user's cache made for the user alone, never to the shared temp folder,
// where another user could plant a lock. A cache folder that is not the
// user's own holds no lock at all.
TEST(SingleCopyFolder, OnlyAFolderOfTheUsersOwnHoldsTheLock) {
  const suitetest::ScratchFolder root("singlecopy-folders");
  const std::filesystem::path cache = root / "cache", open = root / "open", other = root / "other";
  std::filesystem::create_directories(open);
  ::chmod(open.c_str(), 0777);
  std::filesystem::create_directories(other);
  const std::string ownCache = (cache / "prog").native();
  qputenv("XDG_CACHE_HOME", cache.c_str());
  struct Restore {
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ~Restore() {
      qunsetenv("XDG_CACHE_HOME");
      qputenv("XDG_RUNTIME_DIR", runtime);
    }
  } restore;
  const auto mode = [](const std::string& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  const struct {
    const char* what;
    const char* runtime;  // nullptr: not set
    std::function<void()> before;
    std::string folder;  // where the lock goes, empty for nowhere
  } rows[] = {
      {"no runtime folder", nullptr, [] {}, ownCache},
      {"a relative runtime folder", "run", [] {}, ownCache},
      {"a runtime folder anyone may write in", open.c_str(), [] {}, ownCache},
      {"a cache folder others could write in", nullptr, [&] { ::chmod(ownCache.c_str(), 0777); }, ownCache},
      {"a cache folder that is a link elsewhere", nullptr,
       [&] {
         std::filesystem::remove_all(ownCache);
         std::filesystem::create_directory_symlink(other, ownCache);
       },
       ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.runtime)
      qputenv("XDG_RUNTIME_DIR", r.runtime);
    else
      qunsetenv("XDG_RUNTIME_DIR");
    r.before();
    {
      SingleCopy copy(QStringLiteral("Prog"));
      EXPECT_FALSE(copy.anotherCopyRunning());
      if (r.folder.empty()) {
        EXPECT_TRUE(copy.lockPath().isEmpty()) << copy.lockPath().toStdString();
      } else {
        EXPECT_EQ(copy.lockPath(), QFile::decodeName(QByteArray::fromStdString(r.folder + "/Prog.lock")));
        EXPECT_EQ(mode(r.folder), 0700u);
        EXPECT_TRUE(SingleCopy(QStringLiteral("Prog")).anotherCopyRunning());
      }
    }
    EXPECT_TRUE(std::filesystem::is_empty(open));
    EXPECT_TRUE(std::filesystem::is_empty(other));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(qgetenv("TMPDIR").toStdString()) / "Prog.lock"));
  }
}

// A lock naming a live process of another user is no copy of ours, however
// it came there (a dead copy's number given to another user's process): the
// program starts and takes the lock over.
TEST_F(SingleCopyTest, LockOfAnotherUsersProcessIsTakenOver) {
  pid_t stranger = 0;
  if (::geteuid() == 0) {
    stranger = ::fork();
    ASSERT_GE(stranger, 0);
    if (stranger == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
      for (;;) ::pause();
    }
  } else {
    struct stat init {};
    if (::stat("/proc/1", &init) != 0 || init.st_uid == ::geteuid())
      GTEST_SKIP() << "no process of another user";
  }
  struct Reap {
    pid_t pid;
    ~Reap() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reap{stranger};
  const pid_t other = stranger > 0 ? stranger : 1;
  // Wait until the child has become the other user.
  for (int i = 0; i < 1000; ++i) {
    struct stat st {};
    if (::stat(("/proc/" + std::to_string(other)).c_str(), &st) == 0 && st.st_uid != ::geteuid()) break;
    ::usleep(10000);
  }

  // A lock as a copy writes it, with the other process's number in it.
  const QString path = suitetest::qtPath(runtime_.path()) + QStringLiteral("/Prog.lock");
  QByteArray content;
  {
    QLockFile real(path);
    ASSERT_TRUE(real.tryLock(0));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    content = f.readAll();
  }
  content = QByteArray::number(other) + content.mid(content.indexOf('\n'));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  SingleCopy copy(QStringLiteral("Prog"));
  EXPECT_FALSE(copy.anotherCopyRunning());
  EXPECT_TRUE(SingleCopy(QStringLiteral("Prog")).anotherCopyRunning()) << "the lock is ours now";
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
