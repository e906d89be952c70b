#pragma once
// Drives the headless drill form with a stream of events decoded from bytes
// and checks the coach's and the boards' invariants after every event. The
// same driver serves the key-path fuzz target (bytes from the fuzzer) and the
// soak test (bytes from a seeded generator), so a fuzz finding replays as a
// plain test.
//
// The driver keeps its own small model of which key presses the drill must
// judge (the gate, the filter table, the repeat rule) and of the cursor, so a
// check compares the form against an expectation built apart from it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fakeplatform.h"
#include "frmkeyloft.h"

namespace reliability {

enum class LineEnd { CrLf, Cr, Lf };

// A lesson folder: title and guide are written once (the guide with long
// lines and "&"s, to stress the message board); lesson and flash files are
// rewritten for every run.
class LessonFolder {
 public:
  explicit LessonFolder(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  void writeLesson(const std::vector<std::string>& rows, LineEnd end, int flashLines, int endingLines) const;

 private:
  std::filesystem::path root_;
};

// Any bytes as a lesson the loader accepts: lines split at CR and LF, empty
// lines dropped, long lines cut into rows of 39, at most 101 rows; "a" when
// nothing is left.
std::vector<std::string> lessonFromBytes(std::string_view bytes);

using ByteSource = std::function<std::uint8_t()>;

class DrillDriver {
 public:
  // Writes the lesson's rows into the folder and starts a fresh form on it.
  DrillDriver(const LessonFolder& folder, std::vector<std::string> rows, LineEnd end, int flashLines,
              int endingLines);

  // Whether start-up took the lesson; a driver that did not start takes no events.
  const std::string& startFailure() const { return startFailure_; }

  // Decodes one event from `next`, hands it to the form and checks every
  // invariant. Returns what broke, or an empty text.
  std::string step(const ByteSource& next);

  bool finished() const { return !form_->coach.KB_ActiveFlag; }
  const keyloft::frmKeyloft& form() const { return *form_; }
  int judged() const { return judged_; }

 private:
  struct Before {
    int right, wrong, position;
    bool active;
    std::int16_t row, x;
  };
  void press(int code);
  void down(int keyCode, int shift);
  void release();
  int expectedCode() const;
  std::string checkPress(const Before& before, int matched, bool mustJudge);
  std::string checkAlways();
  Before snapshot() const;

  std::vector<std::string> rows_;
  suitetest::FakePlatform platform_;
  std::unique_ptr<keyloft::frmKeyloft> form_;
  std::string startFailure_;
  // Where every cell of the four boards stood after start-up.
  std::vector<keyloft::Rect> cellRects_;
  std::string failure_;
  int totalChars_ = 0;
  int boxesAllowed_ = 0;
  int judged_ = 0;
  // The model: what the drill must do with the next key press.
  bool blocked_ = false;
  bool held_ = false;
  bool everPressed_ = false;
  int lastDownKey_ = 65;
  int lastCode_ = 'a';
  std::array<int, 42> typedAt_{};
};

}  // namespace reliability
