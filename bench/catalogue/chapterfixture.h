#pragma once
// A program folder with one chapter far larger than any course: 100,000
// files of which 10,000 are media, the rest descriptions and other files the
// listing must pass over. Made in a scratch folder, removed at the end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratchfolder.h"

namespace bench {

class ChapterFixture {
 public:
  static constexpr int files = 100000;
  static constexpr int media = 10000;
  static constexpr const char* chapter = "Unit 1";

  ChapterFixture() : dir_("bench-chapter"), folder_(dir_.path().native()) {
    if (folder_.empty()) {
      std::perror("scratch folder");
      std::exit(1);
    }
    std::filesystem::create_directory(chapterFolder());
    std::FILE* readMe = std::fopen((folder_ + "/readMe1st.txt").c_str(), "wb");
    if (readMe) {
      std::fputs("Read me.\r\n", readMe);
      std::fclose(readMe);
    }
    // Every tenth file is media, in every listed extension and letter case;
    // the others are what a chapter holds besides (descriptions, images).
    static const char* const mediaExt[] = {".avi", ".WMV", ".mov", ".mpg", ".mpeg",
                                           ".dat", ".wav", ".Mp3", ".wma", ".mp4"};
    static const char* const otherExt[] = {".txt", ".jpg", ".mpe", ".m4v", ".db", ".mp3.bak"};
    for (int i = 0; i < files; ++i) {
      char name[64];
      if (i % 10 == 0)
        std::snprintf(name, sizeof name, "clip %06d%s", i, mediaExt[(i / 10) % 10]);
      else
        std::snprintf(name, sizeof name, "%s%06d%s", i % 10 == 1 ? "Desc_clip " : "other ", i,
                      otherExt[i % 6]);
      const int fd = open((chapterFolder() + "/" + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
      if (fd < 0) {
        std::perror(name);
        std::exit(1);
      }
      close(fd);
    }
  }

  const std::string& folder() const { return folder_; }
  std::string chapterFolder() const { return folder_ + "/" + chapter; }

 private:
  suitetest::ScratchFolder dir_;
  std::string folder_;
};

}  // namespace bench
