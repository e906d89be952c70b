#pragma once
// The drill form's test fixture: a lesson folder whose guide names each
// character, the key script of testing/keyscript.h, and readers for the
// boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drillrules.h"
#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "keyscript.h"
#include "lessonfolder.h"
#include "paths.h"

namespace keyloft::drilltest {

using TempDir = suitetest::ScratchFolder;

using suitetest::crlfLines;
using suitetest::FakePlatform;
using suitetest::runKeys;

// The guide line of every code names its character, so a test can tell
// which guide a board shows.
inline std::string guideFile() {
  std::string s;
  for (int code = 0; code < 256; ++code) {
    const bool printable = code >= 33 && code < 127;
    s += printable ? std::string("key ") + static_cast<char>(code) + "\r\n" : std::string("\r\n");
  }
  return s;
}

inline std::string text(const Board& b, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += b.cell(i).caption;
  return s;
}

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline void writeLessonFolder(const TempDir& dir, const std::vector<std::string>& lesson,
                              const std::vector<std::string>& flash = {"f0", "f1", "f2", "f3", "f4", "f5",
                                                                       "f6"},
                              const std::vector<std::string>& ending = {"e0", "e1"}) {
  suitetest::LessonFiles({.title = "Old title\r\nHome Row Drill\r\n",
                          .guides = guideFile(),
                          .lesson = crlfLines(lesson),
                          .flash = crlfLines(flash),
                          .ending = crlfLines(ending)})
      .writeTo(dir.path());
}

class Drill : public ::testing::Test {
 protected:
  void writeFolder(const std::vector<std::string>& lesson) { writeLessonFolder(dir, lesson); }
  bool start(const std::vector<std::string>& lesson) {
    writeFolder(lesson);
    return startHere();
  }
  bool startHere() {
    form.create();
    return form.load(files::fromPath(dir.path()));
  }
  void keys(const std::string& script) { runKeys(form, script); }

  std::string score() const { return trimmed(text(form.lblMessage1, 70)); }
  std::string message() const { return trimmed(text(form.lblMessage0, 70)); }

  TempDir dir;
  FakePlatform platform;
  frmKeyloft form{platform};
};

}  // namespace keyloft::drilltest
