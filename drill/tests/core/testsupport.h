#pragma once
// Temporary lesson folders and a recording platform for the drill tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "drillplatform.h"

namespace keyloft::testing {

// A fresh folder below the system's temp folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folders.
    std::random_device rd;
    path_ =
        std::filesystem::temp_directory_path() / ("drillcore-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // Gives the owner back full rights first, since a test may have taken them away and removal
    // would then fail. The error code overloads keep a failed cleanup from throwing out of the
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the bytes exactly as given (no line-end translation).
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto p = path_ / name;
    // Lets the name contain subfolders, such as "tt/ex.txt".
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
};

// n lines "text" joined by CR LF, with a final CR LF.
inline std::string lines(int n, const std::string& text) {
  // Zero or a negative count gives an empty text, without a line end.
  std::string s;
  for (int i = 0; i < n; ++i) s += text + "\r\n";
  return s;
}

struct Message {
  std::string text, title;
  MessageIcon icon;
};

class FakePlatform : public DrillPlatform {
 public:
  std::vector<std::pair<int, int>> beeps;
  std::vector<Message> messages;
  int focusRequests = 0;
  std::vector<int> endRequests;
  std::vector<bool> topmost;
  bool otherCopy = false;
  int capsReleases = 0;
  int capsToggleClears = 0;
  // Empty until a test sets it, so by default the dialog returns no file.
  std::optional<std::string> dialogAnswer;
  std::vector<std::string> dialogTitles;
  std::vector<std::string> urls;
  int plays = 0;

  void beep(int f, int ms) override { beeps.emplace_back(f, ms); }
  void focusInputBox() override { ++focusRequests; }
  void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }
  // Only records the code and returns, so the caller runs on after asking to end; a test must not
  // expect execution to stop here.
  void endProgram(int code) override { endRequests.push_back(code); }
  void setTopmost(bool on) override { topmost.push_back(on); }
  bool anotherCopyRunning() override { return otherCopy; }
  void releaseCapsLock() override { ++capsReleases; }
  void clearCapsLockToggle() override { ++capsToggleClears; }
  std::optional<std::string> openFileDialog(const std::string& title) override {
    dialogTitles.push_back(title);
    return dialogAnswer;
  }
  void playerSetUrl(const std::string& path) override { urls.push_back(path); }
  void playerPlay() override { ++plays; }
};

}  // namespace keyloft::testing
