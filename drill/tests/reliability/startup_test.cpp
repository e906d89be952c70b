// Bad lesson folders through Keyloft's real start-up, in process: the
// window's startUp() on a folder made by the test, the message boxes answered
// by the dialog responder. Every case ends either with a box and no window
// (and a non-zero exit code), or with the drill open in a defined state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "codepageqt.h"
#include "dialogs.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"Title1.txt", "guideX1.txt", "ex.txt", "Flash.txt", "EndingFlash.txt"};

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string guideLines(int n) {
  return suitetest::numberedGuides(n);
}

// A lesson folder that starts: the cases below spoil one part of it.
void validFolder(const fs::path& root) {
  suitetest::LessonFiles files;
  files.title = "Reliability Title\r\n";
  files.flash = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";
  files.ending = "done\r\nagain\r\n";
  files.writeTo(root);
}

std::string randomBytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

long peakRssKiB() {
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

// A missing file, a folder in its place, and a path that runs through a
// plain file (a read that fails even for root), for each of the five files.
TEST_F(KeyloftStartUp, EachFileMissingFolderOrUnreadableIsNamedInTheBox) {
  std::vector<Case> cases;
  for (const char* f : kFiles) {
    const std::string file = f;
    cases.push_back({"missing " + file,
                     [file](const fs::path& root) { fs::remove(root / "tt" / file); },
                     Expect::Refused,
                     {file, "does not exist"}});
    cases.push_back({"folder for " + file,
                     [file](const fs::path& root) {
                       fs::remove(root / "tt" / file);
                       fs::create_directory(root / "tt" / file);
                       write(root / "tt" / file / "inside.txt", "x");
                     },
                     Expect::Refused,
                     {file, "folder"}});
    cases.push_back({"unreadable " + file,
                     [file](const fs::path& root) {
                       write(root / "plain", "a plain file");
                       fs::remove(root / "tt" / file);
                       fs::create_symlink(root / "plain" / "below", root / "tt" / file);
                     },
                     Expect::Refused,
                     {file, "cannot be read"}});
  }
  for (const auto& c : cases) run(c);
}

TEST_F(KeyloftStartUp, LessonFolderItselfMissingOrAFile) {
  const std::vector<Case> cases = {
      {"tt missing",
       [](const fs::path& root) { fs::remove_all(root / "tt"); },
       Expect::Refused,
       {"Title1.txt", "does not exist"}},
      {"tt is a file",
       [](const fs::path& root) {
         fs::remove_all(root / "tt");
         write(root / "tt", "not a folder");
       },
       Expect::Refused,
       {"Title1.txt", "cannot be read"}},
      // Opens, then every read fails (EIO).
      {"lesson read fails after open",
       [](const fs::path& root) {
         fs::remove(root / "tt" / "ex.txt");
         fs::create_symlink("/proc/self/mem", root / "tt" / "ex.txt");
       },
       Expect::Refused,
       {"ex.txt", "cannot be read"}},
  };
  for (const auto& c : cases) run(c);
}

TEST_F(KeyloftStartUp, ContentOfEveryKindStartsOrIsRefusedByTheLessonRules) {
  auto everyFile = [](std::string bytes) {
    return [bytes](const fs::path& root) {
      for (const char* f : kFiles) write(root / "tt" / f, bytes);
    };
  };
  auto rowsAre = [](std::vector<std::string> rows) {
    return [rows](keyloft::KeyloftWindow& w) {
      const auto& f = w.form();
      ASSERT_EQ(f.coach.TotalLine, static_cast<int>(rows.size()));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string got;
        for (const auto& ch : f.tables.lessonRows[r]) got += ch;
        EXPECT_EQ(got, rows[r]) << "row " << r;
      }
      EXPECT_TRUE(f.coach.KB_ActiveFlag);
    };
  };
  std::string high;
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  const std::string highRows = high.substr(0, 39) + "\r\n" + high.substr(39, 39) + "\r\n" +
                               high.substr(78, 39) + "\r\n" + high.substr(117) + "\r\n";

  const std::vector<Case> cases = {
      {"NUL bytes in every file",
       everyFile(std::string("a\0b\r\n\0\r\n", 7)),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({std::string("a\0b", 3), std::string(1, '\0')})(w);
         EXPECT_EQ(w.windowTitle(), QString(QChar(0)));
         EXPECT_EQ(w.form().tables.guideTexts[0], std::string("a\0b", 3));
       }},
      {"CR-only line ends",
       everyFile("one\rtwo\rthree"),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({"one", "two", "three"})(w);
         EXPECT_EQ(w.windowTitle(), QStringLiteral("three"));
         EXPECT_EQ(w.form().tables.flashLines.size(), 3u);
       }},
      {"LF-only line ends",
       everyFile("one\ntwo\nthree\n"),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({"one", "two", "three"})(w);
         EXPECT_EQ(w.form().tables.endingFlashLines, (std::vector<std::string>{"one", "two", "three"}));
       }},
      {"mixed line ends",
       everyFile("one\r\ntwo\nthree\rfour\n\r"),
       Expect::RefusedNoIcon,
       {"KL Does Not Allow Empty Line"}},
      {"mixed line ends, no empty line",
       everyFile("one\r\ntwo\nthree\rfour"),
       Expect::Starts,
       {},
       rowsAre({"one", "two", "three", "four"})},
      {"bytes above 0x7F at every position of every file",
       everyFile(highRows),
       Expect::Starts,
       {},
       [&](keyloft::KeyloftWindow& w) {
         rowsAre({high.substr(0, 39), high.substr(39, 39), high.substr(78, 39), high.substr(117)})(w);
         EXPECT_EQ(w.windowTitle(), codepage::toQString(high.substr(117)));
         EXPECT_EQ(w.windowTitle().front(), QChar(0x00F5));  // byte 0xF5 is õ
       }},
      {"high-byte title",
       [](const fs::path& root) { write(root / "tt" / "Title1.txt", "\xC9l\xE8ve \x80 \x9C"); },
       Expect::Starts,
       {},
       [](keyloft::KeyloftWindow& w) { EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Élève € œ")); }},
      {"guide of 100,000 lines",
       [](const fs::path& root) { write(root / "tt" / "guideX1.txt", guideLines(100000)); },
       Expect::Starts,
       {},
       [](keyloft::KeyloftWindow& w) {
         EXPECT_EQ(w.form().tables.guideTexts[320], "guide 320");
         EXPECT_EQ(w.form().tables.guideTexts[0], "guide 0");
       }},
  };
  for (const auto& c : cases) run(c);
}

// Random bytes in one file at a time, then in all five: the title, guide and
// flash files take anything; the lesson is refused by its rules or taken.
TEST_F(KeyloftStartUp, RandomBinaryDataInEveryFile) {
  std::mt19937 rng(1252);
  const std::vector<std::string> lessonRefusals = {
      keyloft::refusals::lineTooLong.text, keyloft::refusals::tooManyLines.text,
      keyloft::refusals::emptyLine.text, keyloft::refusals::noLines.text};
  for (int round = 0; round < 4; ++round) {
    for (int which = 0; which <= 5; ++which) {
      SCOPED_TRACE("round " + std::to_string(round) + ", file " + (which < 5 ? kFiles[which] : "all five"));
      const suitetest::ScratchFolder dir("startup");
      const fs::path root = dir.path();
      validFolder(root);
      for (int f = 0; f < 5; ++f)
        if (f == which || which == 5) write(root / "tt" / kFiles[f], randomBytes(rng, 1 + rng() % 8192));
      const Started s = start(root);
      const bool lessonSpoilt = which == 2 || which == 5;
      if (s.boxes.empty()) {
        EXPECT_TRUE(s.windowShown);
        EXPECT_FALSE(s.exitCode.has_value());
        continue;
      }
      ASSERT_TRUE(lessonSpoilt) << "refused a folder whose lesson is sound: "
                                << s.boxes.front().text.toStdString();
      ASSERT_EQ(s.boxes.size(), 1);
      EXPECT_NE(std::find(lessonRefusals.begin(), lessonRefusals.end(), s.boxes.front().text.toStdString()),
                lessonRefusals.end())
          << s.boxes.front().text.toStdString();
      EXPECT_FALSE(s.anyTopLevelShown);
      ASSERT_TRUE(s.exitCode.has_value());
      EXPECT_NE(*s.exitCode, 0);
    }
  }
}

// The same lesson saved as Windows-1252, as UTF-8 and as UTF-8 with a
// byte-order mark: the drill shows the same title, rows, first row on the
// board and messages.
TEST_F(KeyloftStartUp, Utf8AndWindows1252FoldersShowTheSame) {
  struct Shown {
    QString title;
    std::vector<std::string> rows, flash, boardRow;
    std::string guideE;
  };
  const auto folder = [](const fs::path& root, const std::function<std::string(const std::string&)>& save) {
    validFolder(root);
    write(root / "tt" / "Title1.txt", save("Gr\xFC\xDF"
                                           "e aus K\xF6ln\r\n"));
    std::string guide = guideLines(256);
    guide.replace(guide.find("guide 233"), 9, "press \x80 or \xE9");
    write(root / "tt" / "guideX1.txt", save(guide));
    write(root / "tt" / "ex.txt", save("K\xF6ln \x80 5\r\n" + std::string(39, '\xE9') + "\r\n"));
    write(root / "tt" / "Flash.txt", save("\x93one\x94\r\ntwo\r\nthree\r\nfour\r\nfive\r\n"));
  };
  const auto asUtf8 = [](const std::string& bytes) {
    std::string out;
    for (char b : bytes) {
      const char32_t u = codepage::toUnicode(static_cast<unsigned char>(b));
      out += QString::fromUcs4(&u, 1).toStdString();
    }
    return out;
  };
  const std::function<std::string(const std::string&)> saves[] = {
      [](const std::string& b) { return b; }, asUtf8,
      [&](const std::string& b) { return "\xEF\xBB\xBF" + asUtf8(b); }};
  std::vector<Shown> shown;
  for (const auto& save : saves) {
    const suitetest::ScratchFolder dir("startup");
    const fs::path root = dir.path();
    folder(root, save);
    const Started s = start(root, [&](keyloft::KeyloftWindow& w) {
      const auto& f = w.form();
      Shown got{w.windowTitle(), {}, f.tables.flashLines, {}, f.tables.guideTexts[0xE9]};
      for (const auto& row : f.tables.lessonRows) {
        std::string text;
        for (const auto& ch : row) text += ch;
        got.rows.push_back(text);
      }
      for (const auto& cell : f.lblFromCoach7.cells()) got.boardRow.push_back(cell.caption);
      shown.push_back(got);
    });
    ASSERT_TRUE(s.windowShown) << (s.boxes.empty() ? "" : s.boxes.front().text.toStdString());
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, QString::fromUtf8("Grüße aus Köln"));
  EXPECT_EQ(shown[0].rows[0], "K\xF6ln \x80 5");
  EXPECT_EQ(shown[0].guideE, "press \x80 or \xE9");
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].title, shown[0].title);
    EXPECT_EQ(shown[i].rows, shown[0].rows);
    EXPECT_EQ(shown[i].flash, shown[0].flash);
    EXPECT_EQ(shown[i].guideE, shown[0].guideE);
    EXPECT_EQ(shown[i].boardRow, shown[0].boardRow);
  }
}

// Guide, flash and ending lines of 256 MiB and a title of 64 MiB (sparse
// files, so the disk holds nothing of them) cost little memory: each keeps
// only what its board or title bar shows.
TEST_F(KeyloftStartUp, EndlessTextLinesKeepOnlyWhatShows) {
  const suitetest::ScratchFolder dir("startup");
  const fs::path root = dir.path();
  validFolder(root);
  const auto endless = [&](const char* name, const std::string& head, std::uintmax_t size,
                           const std::string& tail) {
    const fs::path p = root / "tt" / name;
    write(p, head);
    fs::resize_file(p, size);
    std::ofstream(p, std::ios::binary | std::ios::app) << tail;
  };
  endless("guideX1.txt", std::string(80, 'g'), std::uintmax_t{256} << 20, "\r\nsecond\r\n");
  endless("Flash.txt", "first", std::uintmax_t{256} << 20, "\r\n2\r\n3\r\n4\r\n5\r\n");
  endless("EndingFlash.txt", "", std::uintmax_t{256} << 20, "");
  endless("Title1.txt", std::string(300, 'T'), std::uintmax_t{64} << 20, "");
  const long before = peakRssKiB();
  const Started s = start(root, [](keyloft::KeyloftWindow& w) {
    const auto& t = w.form().tables;
    EXPECT_EQ(t.guideTexts[0], std::string(70, 'g'));
    EXPECT_EQ(t.guideTexts[1], "second");
    EXPECT_EQ(t.flashLines.size(), 5u);
    EXPECT_EQ(t.flashLines[0], "first" + std::string(65, '\0'));
    EXPECT_EQ(t.endingFlashLines, std::vector<std::string>{std::string(70, '\0')});
    EXPECT_EQ(w.windowTitle(), QString(255, u'T'));
  });
  const long grown = peakRssKiB() - before;
  EXPECT_TRUE(s.windowShown);
  EXPECT_TRUE(s.boxes.empty());
  EXPECT_LT(grown, 64 * 1024) << "peak memory grew by " << grown << " KiB";
}

// A lesson of 1 GiB whose first line never ends (a sparse file, so the disk
// holds nothing of it) is refused by its 40th character, in small memory.
TEST_F(KeyloftStartUp, EndlessFirstLineIsRefusedInSmallMemory) {
  const suitetest::ScratchFolder dir("startup");
  const fs::path root = dir.path();
  validFolder(root);
  const fs::path lesson = root / "tt" / "ex.txt";
  write(lesson, std::string(64, 'a'));
  fs::resize_file(lesson, std::uintmax_t{1} << 30);
  const long before = peakRssKiB();
  const Started s = start(root);
  const long grown = peakRssKiB() - before;
  ASSERT_EQ(s.boxes.size(), 1);
  EXPECT_EQ(s.boxes.front().text.toStdString(), keyloft::refusals::lineTooLong.text);
  EXPECT_FALSE(s.anyTopLevelShown);
  EXPECT_LT(grown, 64 * 1024) << "peak memory grew by " << grown << " KiB";
}

// A pipe in place of a lesson file: no writer will ever come, so opening it
// as a file would wait for ever. Whichever loader meets it must refuse it at
// once. A helper thread watches for a reader stuck on the pipe and releases
// it, so a loader that waits fails this test instead of hanging it.
TEST_F(KeyloftStartUp, PipeInPlaceOfAFileIsRefusedNotWaitedOn) {
  for (const char* f : kFiles) {
    const std::string file = f;
    SCOPED_TRACE(file);
    const suitetest::ScratchFolder dir("startup");
    const fs::path root = dir.path();
    validFolder(root);
    const fs::path pipe = root / "tt" / file;
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    std::atomic<bool> done{false}, readerWaited{false};
    std::thread rescue([&] {
      while (!done) {
        // Opening the writing end without blocking succeeds only while a reader waits.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          readerWaited = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const Started s = start(root);
    done = true;
    rescue.join();

    EXPECT_FALSE(readerWaited) << "start-up waited on the pipe";
    ASSERT_EQ(s.boxes.size(), 1);
    EXPECT_TRUE(s.boxes.front().text.contains(QString::fromStdString(file)))
        << s.boxes.front().text.toStdString();
    EXPECT_EQ(s.boxes.front().icon, dialogs::Icon::Stop);
    EXPECT_FALSE(s.anyTopLevelShown);
  }
}

}  // namespace
