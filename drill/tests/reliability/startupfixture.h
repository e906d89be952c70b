#pragma once
// Keyloft's real start-up in process on a folder the test makes, with the
// message boxes answered by the dialog responder: the fixture and its cases.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dialogs.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "session.h"

namespace startuptest {

namespace fs = std::filesystem;

inline const char* const kFiles[] = {"Title1.txt", "guideX1.txt", "ex.txt", "Flash.txt", "EndingFlash.txt"};

inline void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string guideLines(int n) {
  return suitetest::numberedGuides(n);
}

// A lesson folder that starts: the cases below spoil one part of it.
inline void validFolder(const fs::path& root) {
  suitetest::LessonFiles files;
  files.title = "Reliability Title\r\n";
  files.flash = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";
  files.ending = "done\r\nagain\r\n";
  files.writeTo(root);
}

inline std::string randomBytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

inline long peakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Started {
  QList<suitetest::ShownBox> boxes;
  std::optional<int> exitCode;
  bool windowShown = false;
  bool anyTopLevelShown = false;
};

enum class Expect { Refused, RefusedNoIcon, Starts };

struct Case {
  std::string name;
  std::function<void(const fs::path& root)> spoil;
  Expect expect;
  std::vector<std::string> textHas;  // parts the box's text must hold
  // Further checks on the form once the drill has started.
  std::function<void(keyloft::KeyloftWindow&)> check = {};
};

class KeyloftStartUp : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(session_.runtime().path().empty()); }

  Started start(const fs::path& root, const std::function<void(keyloft::KeyloftWindow&)>& check = {}) {
    session_.shown.clear();
    Started s;
    keyloft::KeyloftWindow window;
    s.exitCode = window.startUp(root);
    s.windowShown = window.isVisible();
    for (QWidget* w : QApplication::topLevelWidgets()) s.anyTopLevelShown |= w->isVisible();
    s.boxes = session_.shown;
    if (check && s.windowShown) check(window);
    return s;
  }

  void run(const Case& c) {
    SCOPED_TRACE(c.name);
    const suitetest::ScratchFolder dir("startup");
    const fs::path root = dir.path();
    validFolder(root);
    c.spoil(root);
    const Started s = start(root, c.check);
    if (c.expect == Expect::Starts) {
      EXPECT_TRUE(s.boxes.empty()) << s.boxes.front().text.toStdString();
      EXPECT_FALSE(s.exitCode.has_value());
      EXPECT_TRUE(s.windowShown);
      return;
    }
    ASSERT_EQ(s.boxes.size(), 1);
    const suitetest::ShownBox& box = s.boxes.front();
    EXPECT_EQ(box.title, QStringLiteral("prjKeyloft"));
    EXPECT_EQ(box.icon, c.expect == Expect::Refused ? dialogs::Icon::Stop : dialogs::Icon::None);
    for (const auto& part : c.textHas)
      EXPECT_TRUE(box.text.contains(QString::fromStdString(part)))
          << box.text.toStdString() << "\n  lacks " << part;
    ASSERT_TRUE(s.exitCode.has_value());
    EXPECT_NE(*s.exitCode, 0);
    EXPECT_FALSE(s.anyTopLevelShown) << "a window showed although start-up was refused";
  }

  // No other Keyloft under test holds the single-copy lock.
  suitetest::Session session_;
};

}  // namespace startuptest
