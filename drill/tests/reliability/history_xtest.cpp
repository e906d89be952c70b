// The Keyloft program itself keeps the run that ends from outside: started
// with a data folder of its own, one key typed through the X server, then
// ended as log-out ends it (SIGTERM), which closes it as by its close box
// with exit status 0, or by its X connection cut (the server gone, xkill),
// which Qt answers with exit(1). Either way the history must hold that
// unfinished run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>

#include "historyfile.h"
#include "scratchfiles.h"

namespace {

namespace fs = std::filesystem;

struct Ending {
  const char* what;
  std::function<void(QProcess&, const QString& windowId)> end;
  int exitCode;
};

class KeyloftProgram : public testing::TestWithParam<Ending> {};

TEST_P(KeyloftProgram, KeepsTheRunEndedFromOutside) {
  QTemporaryDir base, runtime;
  ASSERT_TRUE(base.isValid() && runtime.isValid());
  const fs::path dir = QFile::encodeName(base.path()).toStdString();
  suitetest::writeFile(dir / "program" / "tt" / "Title1.txt", "Ended By The Desktop\r\n");
  suitetest::writeFile(dir / "program" / "tt" / "guideX1.txt", "");
  suitetest::writeFile(dir / "program" / "tt" / "ex.txt", "asdf\r\n");
  suitetest::writeFile(dir / "program" / "tt" / "Flash.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  suitetest::writeFile(dir / "program" / "tt" / "EndingFlash.txt", "a\r\nb\r\n");
  fs::copy_file(KEYLOFT_PROGRAM, dir / "program" / "Keyloft");

  QProcess keyloft;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), base.path() + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  keyloft.setProcessEnvironment(env);
  keyloft.start(base.path() + QStringLiteral("/program/Keyloft"), {});
  ASSERT_TRUE(keyloft.waitForStarted());
  // The window comes up active; then one key, as a keyboard makes it.
  QProcess search;
  search.start(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("^Ended By The Desktop$")});
  ASSERT_TRUE(search.waitForFinished(30000));
  ASSERT_EQ(search.exitCode(), 0);
  const QString windowId = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0);
  QTest::qWait(300);
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")}), 0);
  QTest::qWait(300);

  GetParam().end(keyloft, windowId);
  ASSERT_TRUE(keyloft.waitForFinished(20000));
  EXPECT_EQ(keyloft.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(keyloft.exitCode(), GetParam().exitCode);

  std::vector<keyloft::RunRecord> runs;
  const auto scan = keyloft::scanHistoryFile(dir / "data" / "keyloft" / "history.jsonl",
                                             [&](const keyloft::RunRecord& r) { runs.push_back(r); });
  EXPECT_FALSE(scan.problem);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].complete);
  EXPECT_EQ(runs[0].right, 1);
  EXPECT_EQ(runs[0].title, "Ended By The Desktop");
  EXPECT_EQ(runs[0].folder, (fs::canonical(dir / "program") / "tt").native());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, KeyloftProgram,
    testing::Values(Ending{"LogOut", [](QProcess& p, const QString&) { p.terminate(); }, 0},
                    // The X server closes the client's connection, as when it dies.
                    Ending{"XConnectionCut",
                           [](QProcess&, const QString& id) {
                             QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowkill"), id});
                           },
                           1}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.what); });

}  // namespace
