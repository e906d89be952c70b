#pragma once
// The lesson folder of the drill's tests, written in one place: tt/ with its
// five files. Each test keeps the contents it needs and says only what
// differs from a folder that starts. No Qt.
#include <filesystem>
#include <string>
#include <vector>

#include "scratchfolder.h"

namespace suitetest {

// Each row followed by CR LF.
inline std::string crlfLines(const std::vector<std::string>& rows) {
  std::string s;
  for (const auto& r : rows) s += r + "\r\n";
  return s;
}

// n lines "text", each followed by CR LF.
inline std::string lines(int n, const std::string& text) {
  std::string s;
  for (int i = 0; i < n; ++i) s += text + "\r\n";
  return s;
}

// "guide 0" to "guide n-1", one a line: a guide for every code when n is 256.
inline std::string numberedGuides(int n = 256) {
  std::string s;
  for (int code = 0; code < n; ++code) s += "guide " + std::to_string(code) + "\r\n";
  return s;
}

struct LessonFiles {
  std::string title = "Drill under test\r\n";
  std::string guides = numberedGuides();
  std::string lesson = "asdf jkl;\r\nfjdk\r\n";
  std::string flash = "flash zero\r\nflash one\r\nflash two\r\nflash three\r\nflash four\r\n";
  std::string ending = "ending zero\r\nending one\r\n";

  // The five files into root/tt, over what was there.
  void writeTo(const std::filesystem::path& root) const {
    writeFile(root / "tt" / "Title1.txt", title);
    writeFile(root / "tt" / "guideX1.txt", guides);
    writeFile(root / "tt" / "ex.txt", lesson);
    writeFile(root / "tt" / "Flash.txt", flash);
    writeFile(root / "tt" / "EndingFlash.txt", ending);
  }
};

// A scratch folder holding tt/, gone with this object.
class LessonFolder {
 public:
  explicit LessonFolder(const LessonFiles& files = {}) : dir_("lesson") { files.writeTo(dir_.path()); }
  // The given lesson rows (CR LF included) in an otherwise standard folder.
  explicit LessonFolder(const std::string& lessonText) : LessonFolder(withLesson(lessonText)) {}

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path tt() const { return dir_.path() / "tt"; }
  // Replaces one file of tt/ with these bytes.
  void write(const std::string& name, const std::string& bytes) const { writeFile(tt() / name, bytes); }

 private:
  static LessonFiles withLesson(const std::string& lessonText) {
    LessonFiles f;
    f.lesson = lessonText;
    return f;
  }
  ScratchFolder dir_;
};

}  // namespace suitetest
