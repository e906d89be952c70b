#pragma once
// A lesson folder for the drill benchmarks, in a fresh temporary folder that
// is removed at the end: tt/ with the five files, the lesson as large as the
// limits allow (101 rows of 39 characters) and a guide line for every code.
// The rows use lower-case letters and spaces only, so that every character
// is one key without Shift.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drillplatform.h"

namespace bench {

class LessonFixture {
 public:
  explicit LessonFixture(int rows = 101, int guideLines = 321) {
    char tmpl[] = "/tmp/bench-lesson-XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    folder_ = tmpl;
    std::filesystem::create_directory(folder_ / "tt");
    static const std::string text = "the quick brown fox jumps over the lazy dog while we type ";
    for (int r = 0; r < rows; ++r) {
      std::string row;
      for (int i = 0; i < 39; ++i) row += text[static_cast<std::size_t>(r * 7 + i) % text.size()];
      rows_.push_back(row);
    }
    write("Title1.txt", {"Keyloft lesson"});
    std::vector<std::string> guide;
    for (int k = 0; k < guideLines; ++k)
      guide.push_back("Guide for code " + std::to_string(k) +
                      ": keep the fingers on the home row and look up");
    write("guideX1.txt", guide);
    write("ex.txt", rows_);
    write("Flash.txt", {"Welcome", "Sit up straight", "Eyes on the screen", "Hands on the home row", "Go"});
    write("EndingFlash.txt", {"Well done", "Choose Quit"});
  }
  ~LessonFixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  LessonFixture(const LessonFixture&) = delete;
  LessonFixture& operator=(const LessonFixture&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file(const char* name) const { return folder_ / "tt" / name; }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  void write(const char* name, const std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(file(name).c_str(), "wb");
    if (!f) {
      std::perror(name);
      std::exit(1);
    }
    for (const auto& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
    std::fclose(f);
  }

  std::filesystem::path folder_;
  std::vector<std::string> rows_;
};

// The platform as a benchmark needs it: every request answered at once.
class NoopPlatform : public keyloft::DrillPlatform {
 public:
  void beep(int, int) override {}
  void focusInputBox() override {}
  void messageBox(const std::string& text, const std::string&, keyloft::MessageIcon) override {
    lastMessage = text;
  }
  void endProgram(int) override { ended = true; }
  void setTopmost(bool) override {}
  bool anotherCopyRunning() override { return false; }
  void releaseCapsLock() override {}
  void clearCapsLockToggle() override {}
  std::optional<std::string> openFileDialog(const std::string&) override { return std::nullopt; }
  void playerSetUrl(const std::string&) override {}
  void playerPlay() override {}

  std::string lastMessage;
  bool ended = false;
};

// The Windows virtual-key code of a lesson character (letters and space).
inline int virtualKey(char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
}

}  // namespace bench
