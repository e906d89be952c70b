// Any bytes and any encoding in the lesson files: refused by the rules or taken, shown the same.
#include "codepageqt.h"
#include "startupfixture.h"

namespace {

using namespace startuptest;

// Random bytes in one file at a time, then in all five: the title, guide and
// flash files take anything; the lesson is refused by its rules or taken.
TEST_F(KeyloftStartUp, RandomBinaryDataInEveryFile) {
  // The fixed seed makes each run draw the same bytes, so a failure can be repeated from the round
  // and file named in the trace.
  std::mt19937 rng(1252);
  const std::vector<std::string> lessonRefusals = {
      keyloft::refusals::lineTooLong.text, keyloft::refusals::tooManyLines.text,
      keyloft::refusals::emptyLine.text, keyloft::refusals::noLines.text};
  for (int round = 0; round < 4; ++round) {
    // Values 0 to 4 spoil one file each and 5 spoils all five, so the four rounds start 24
    // folders.
    for (int which = 0; which <= 5; ++which) {
      SCOPED_TRACE("round " + std::to_string(round) + ", file " + (which < 5 ? kFiles[which] : "all five"));
      const suitetest::ScratchFolder dir("startup");
      const fs::path& root = dir.path();
      validFolder(root);
      // The folder is valid beforehand, so a file not chosen here stays sound. A chosen one gets 1
      // to 8192 bytes, never none.
      for (int f = 0; f < 5; ++f)
        if (f == which || which == 5) write(root / "tt" / kFiles[f], randomBytes(rng, 1 + rng() % 8192));
      const Started s = start(root);
      const bool lessonSpoilt = which == 2 || which == 5;
      // Random bytes may happen to form a lesson the rules accept, so a start without a box is
      // right for every value of which. The window must then be up, with no exit code.
      if (s.boxes.empty()) {
        EXPECT_TRUE(s.windowShown);
        EXPECT_FALSE(s.exitCode.has_value());
        continue;
      }
      ASSERT_TRUE(lessonSpoilt) << "refused a folder whose lesson is sound: "
                                << s.boxes.front().text.toStdString();
      // One box, and its text must be one of the four lesson rules. A message about an unreadable
      // file would fail here.
      ASSERT_EQ(s.boxes.size(), 1);
      EXPECT_NE(std::find(lessonRefusals.begin(), lessonRefusals.end(), s.boxes.front().text.toStdString()),
                lessonRefusals.end())
          << s.boxes.front().text.toStdString();
      EXPECT_FALSE(s.anyTopLevelShown);
      // ASSERT leaves the test when there is no exit code, so the next line never reads an empty
      // optional.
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
  // The literals are Windows-1252 bytes, and save turns them into the encoding under test.
  // EndingFlash.txt stays as validFolder wrote it.
  const auto folder = [](const fs::path& root, const std::function<std::string(const std::string&)>& save) {
    validFolder(root);
    write(root / "tt" / "Title1.txt", save("Gr\xFC\xDF"
                                           "e aus K\xF6ln\r\n"));
    std::string guide = guideLines(256);
    guide.replace(guide.find("guide 233"), 9, "press \x80 or \xE9");
    write(root / "tt" / "guideX1.txt", save(guide));
    // The second row is 39 characters long, the most a row may have. Saved as UTF-8 it takes 78
    // bytes, so a limit counted in file bytes would refuse it.
    write(root / "tt" / "ex.txt", save("K\xF6ln \x80 5\r\n" + std::string(39, '\xE9') + "\r\n"));
    write(root / "tt" / "Flash.txt", save("\x93one\x94\r\ntwo\r\nthree\r\nfour\r\nfive\r\n"));
  };
  const auto asUtf8 = [](const std::string& bytes) {
    std::string out;
    for (char b : bytes) {
      // The cast keeps bytes above 0x7F from turning negative where char is signed. Byte 0xE9
      // becomes U+00E9 and is written as C3 A9.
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
    const fs::path& root = dir.path();
    folder(root, save);
    const Started s = start(root, [&](keyloft::KeyloftWindow& w) {
      const auto& f = w.form();
      // The values follow the member order of Shown. The two empty braces are rows and boardRow,
      // filled below.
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
  // The first folder is checked against fixed values, since three folders misread in the same way
  // would still equal each other.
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

}  // namespace
