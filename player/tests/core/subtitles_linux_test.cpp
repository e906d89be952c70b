// A named pipe where a subtitle file should be: Linux's, and what would block
// a reader that opened it as a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "scratchfolder.h"
#include "subtitles.h"

namespace {

TEST(SubtitleFile, APipeIsNotReadAndDoesNotBlock) {
  suitetest::ScratchFolder dir("subtitles");
  ASSERT_FALSE(dir.path().empty());
  const std::string pipe = dir.path().string() + "/pipe.srt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(chapterview::readSubtitleFile(pipe).empty());
}

}  // namespace
