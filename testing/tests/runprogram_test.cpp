// A tool started with arguments no shell quotes for it, in a folder and
// environment of the test's, and its output and exit status kept.
#include "runprogram.h"

#include <gtest/gtest.h>

#include <string>

#include "scratchfolder.h"

namespace {

TEST(RunProgram, ArgumentsArriveAsGivenWithTheFolderAndEnvironment) {
  const suitetest::ScratchFolder dir("run");
  const auto folder = dir / suitetest::u8path("03 Урок");
  std::filesystem::create_directories(folder);
  // showargs brackets each argument, so the empty one shows as [] and a split or lost one changes
  // the output.
  const auto r = suitetest::runProgram(SHOWARGS_EXE,
                                       {"plain", "two words", "", "quote \" inside", "back\\slash\\",
                                        "\\\"both\\\\", "ёлка 'single' $HOME %PATH% *", "-"},
                                       {folder, {"SUITE_SHOWN=ёж", "SUITE_STATUS=3"}});
  EXPECT_EQ(r.status, 3);
  // The closing err comes from standard error: out holds both streams, in this order because
  // showargs flushes standard output first.
  EXPECT_EQ(r.out,
            "[plain]\n[two words]\n[]\n[quote \" inside]\n[back\\slash\\]\n[\\\"both\\\\]\n"
            "[ёлка 'single' $HOME %PATH% *]\n[-]\nin 03 Урок\nshown ёж\nerr\n");
}

TEST(RunProgram, ErrorsDroppedOrAbsentProgramReported) {
  // showargs prints (unset) only when getenv returns null, so SUITE_SHOWN= with nothing after it
  // must reach the program as an absent variable.
  const auto quiet = suitetest::runProgram(SHOWARGS_EXE, {}, {{}, {"SUITE_SHOWN="}, false});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out.find("err"), std::string::npos) << quiet.out;
  EXPECT_NE(quiet.out.find("shown (unset)"), std::string::npos) << quiet.out;
  const suitetest::ScratchFolder dir("run");
  // A program that cannot be started is told by its nonzero status.
  EXPECT_NE(suitetest::runProgram(dir / "no-such-program.exe", {}).status, 0);
}

}  // namespace
