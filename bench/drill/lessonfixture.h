#pragma once
// A lesson folder for the drill benchmarks, in a scratch folder of the test
// support that is removed at the end: tt/ with the five files, the lesson as large as the
// limits allow (101 rows of 39 characters) and a guide line for every code.
// The rows use lower-case letters and spaces only, so that every character
// is one key without Shift.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fakeplatform.h"
#include "lessonfolder.h"

namespace bench {

class LessonFixture {
 public:
  explicit LessonFixture(int rows = 101, int guideLines = 321) : dir_("bench-lesson") {
    if (dir_.path().empty()) {
      std::perror("scratch folder");
      std::exit(1);
    }
    static const std::string text = "the quick brown fox jumps over the lazy dog while we type ";
    for (int r = 0; r < rows; ++r) {
      std::string row;
      for (int i = 0; i < 39; ++i) row += text[static_cast<std::size_t>(r * 7 + i) % text.size()];
      rows_.push_back(row);
    }
    std::vector<std::string> guide;
    for (int k = 0; k < guideLines; ++k)
      guide.push_back("Guide for code " + std::to_string(k) +
                      ": keep the fingers on the home row and look up");
    suitetest::LessonFiles{.title = "Keyloft lesson\r\n",
                           .guides = suitetest::crlfLines(guide),
                           .lesson = suitetest::crlfLines(rows_),
                           .flash = suitetest::crlfLines({"Welcome", "Sit up straight", "Eyes on the screen",
                                                          "Hands on the home row", "Go"}),
                           .ending = suitetest::crlfLines({"Well done", "Choose Quit"})}
        .writeTo(dir_.path());
  }

  const std::filesystem::path& folder() const { return dir_.path(); }
  std::filesystem::path file(const char* name) const { return dir_.path() / "tt" / name; }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  suitetest::ScratchFolder dir_;
  std::vector<std::string> rows_;
};

// The Windows virtual-key code of a lesson character (letters and space).
inline int virtualKey(char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
}

}  // namespace bench
