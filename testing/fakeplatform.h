#pragma once
// The drill's platform port as every test and benchmark of the form fakes it:
// it records what the form asks and answers the file dialog from the test.
#include <optional>
#include <string>
#include <vector>

#include "drillplatform.h"

namespace suitetest {

struct Message {
  std::string text, title;
  keyloft::MessageIcon icon;
};

class FakePlatform : public keyloft::DrillPlatform {
 public:
  std::vector<std::pair<int, int>> beeps;
  std::vector<Message> messages;
  int focusRequests = 0;
  std::vector<int> endRequests;
  std::vector<bool> topmost;
  bool otherCopy = false;
  int capsReleases = 0;
  int capsToggleClears = 0;
  std::optional<std::string> dialogAnswer;
  std::vector<std::string> dialogTitles;
  std::vector<std::string> urls;
  int plays = 0;

  void beep(int f, int ms) override { beeps.emplace_back(f, ms); }
  void focusInputBox() override { ++focusRequests; }
  void messageBox(const std::string& text, const std::string& title, keyloft::MessageIcon icon) override {
    messages.push_back({text, title, icon});
  }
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

}  // namespace suitetest
