// The Chapterview folder the build lays out, read the way the player reads
// it: through the catalogue, and every item opened by the media stack the
// player plays it with. The manual's tables of extensions and keys are checked against
// the catalogue's own list and the window's keys, so they cannot drift apart.
#include <gtest/gtest.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "docmaker.h"
#include "subtitles.h"

namespace fs = std::filesystem;

namespace {

const std::string stageDir = CHAPTERVIEW_STAGE_DIR;
const fs::path sourceDir = CHAPTERVIEW_SOURCE_DIR;

std::string extensionOf(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  std::string lower;
  for (char c : ext) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool audioOnly(const std::string& ext) {
  return ext == ".wav" || ext == ".mp3" || ext == ".wma";
}

TEST(ShippedChapterview, ChaptersListDescribedItemsInSeveralFormats) {
  const chapterview::Catalogue catalogue(stageDir);
  const auto readMe = catalogue.readMeText();
  ASSERT_TRUE(readMe.ok()) << readMe.failure;
  EXPECT_FALSE(readMe.value.empty());

  const auto chapters = catalogue.listChapters();
  ASSERT_TRUE(chapters.ok()) << chapters.failure;
  EXPECT_EQ(chapters.value.size(), 2u);

  std::set<std::string> extensions;
  int undescribed = 0;
  for (const std::string& chapter : chapters.value) {
    SCOPED_TRACE(chapter);
    const auto items = catalogue.listMediaFiles(chapter);
    ASSERT_TRUE(items.ok()) << items.failure;
    EXPECT_FALSE(items.value.empty());
    std::set<std::string> described;
    for (const std::string& item : items.value) {
      extensions.insert(extensionOf(item));
      const auto text = catalogue.descriptionText(chapter, item);
      EXPECT_TRUE(text.ok()) << text.failure;
      if (text.value.empty()) {
        ++undescribed;
      } else {
        described.insert(fs::path(catalogue.descriptionPath(chapter, item)).filename().string());
      }
    }
    // A description whose name matches no item is one the student never sees.
    for (const auto& entry : fs::directory_iterator(fs::path(stageDir) / chapter)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Desc_", 0) == 0) {
        EXPECT_TRUE(described.count(name)) << name << " describes no item";
      }
    }
  }
  EXPECT_GE(extensions.size(), 3u);
  EXPECT_EQ(undescribed, 1) << "one item ships without a description, to show that case";
}

TEST(ShippedChapterview, DocumentsAreThereAsPdfs) {
  for (const char* name : {"Info.pdf", "PlayerManual.pdf"}) {
    std::ifstream in(fs::path(stageDir) / name, std::ios::binary);
    char head[5] = {};
    in.read(head, 5);
    EXPECT_EQ(std::string(head, 5), "%PDF-") << name;
  }
}

// Every item loads in the player's media stack with a picture (sound-only
// formats aside), sound, and the few seconds it was made with.
TEST(ShippedChapterview, EveryItemOpensInThePlayer) {
  const chapterview::Catalogue catalogue(stageDir);
  const auto chapters = catalogue.listChapters();
  int opened = 0;
  for (const std::string& chapter : chapters.value) {
    for (const std::string& item : catalogue.listMediaFiles(chapter).value) {
      SCOPED_TRACE(chapter + "/" + item);
      QMediaPlayer player;
      QAudioOutput audio;
      audio.setMuted(true);
      player.setAudioOutput(&audio);
      player.setSource(QUrl::fromLocalFile(QString::fromStdString(catalogue.mediaPath(chapter, item))));
      // The wait only bounds a hang; the assertions are on what loaded.
      const bool settled = QTest::qWaitFor(
          [&] {
            const auto s = player.mediaStatus();
            return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia;
          },
          30000);
      ASSERT_TRUE(settled) << "still loading";
      ASSERT_EQ(player.mediaStatus(), QMediaPlayer::LoadedMedia) << player.errorString().toStdString();
      EXPECT_TRUE(player.hasAudio());
      EXPECT_EQ(player.hasVideo(), !audioOnly(extensionOf(item)));
      EXPECT_GE(player.duration(), 3000);
      ++opened;
    }
  }
  EXPECT_GE(opened, 3);
}

// The first cell of every row of every table in the manual.
std::set<std::string> manualFirstCells() {
  const docmaker::Loaded manual =
      docmaker::loadSource(QString::fromStdString((sourceDir / "docs/PlayerManual.md").string()));
  EXPECT_TRUE(manual.error.isEmpty()) << manual.error.toStdString();
  std::set<std::string> cells;
  if (!manual.doc) return cells;
  for (QTextFrame* frame : manual.doc->rootFrame()->childFrames()) {
    const auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    for (int r = 0; r < table->rows(); ++r) {
      const QTextTableCell cell = table->cellAt(r, 0);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      cells.insert(cursor.selectedText().trimmed().toStdString());
    }
  }
  return cells;
}

// Every key the player window answers has its row in the manual's table.
TEST(ShippedChapterview, ManualTablesEveryPlayerKey) {
  const std::set<std::string> cells = manualFirstCells();
  for (const char* key : {"Space", "Left, Right", "Up, Down", "M", "F", "Esc", "R"})
    EXPECT_TRUE(cells.count(key)) << key << " is not in the manual's table of keys";
}

// The sample subtitles read whole and end within their clip.
TEST(ShippedChapterview, SampleSubtitlesReadWhole) {
  const chapterview::Subtitles s =
      chapterview::readSubtitleFile(stageDir + "/01 Getting Started/welcome.srt");
  EXPECT_EQ(s.skipped(), 0u);
  ASSERT_GE(s.cues().size(), 2u);
  EXPECT_LE(s.cues().back().endMs, 4000) << "the clip is four seconds long";
}

TEST(ShippedChapterview, ManualTablesEveryMediaExtension) {
  const std::set<std::string> cells = manualFirstCells();
  std::string_view rest = chapterview::mediaExtensions;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string ext(rest.substr(0, comma));
    ext.erase(0, ext.find_first_not_of(' '));
    EXPECT_TRUE(cells.count(ext)) << ext << " is not in the manual's table of extensions";
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
}

// What the documents tell the student as laid out: the Info guide as the
// PDF maker reads it, the read-me as the player shows it.
QString shownText(const std::string& relative) {
  const fs::path path = fs::path(stageDir) / relative;
  if (path.extension() == ".txt") {
    std::ifstream in(path, std::ios::binary);
    return QString::fromUtf8(std::string(std::istreambuf_iterator<char>(in), {})).simplified();
  }
  const docmaker::Loaded doc = docmaker::loadSource(QString::fromStdString((sourceDir / relative).string()));
  EXPECT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
  return doc.doc ? doc.doc->toPlainText().simplified() : QString();
}

// Both programs keep what the student did: the read-me and the guide say so
// and where, and the guide names what Keyloft's Help menu offers on it and
// the tool that makes lessons.
TEST(ShippedChapterview, DocumentsTellWhatIsKept) {
  const struct {
    const char* document;
    std::vector<const char*> named;
  } rows[] = {
      {"readMe1st.txt", {"watched.log", "history.jsonl"}},
      {"docs/Info.md",
       {"watched.log", "history.jsonl", "Lesson Report", "Progress", "Forget my progress", "keyloft-make"}},
  };
  for (const auto& r : rows) {
    const QString text = shownText(r.document);
    ASSERT_FALSE(text.isEmpty()) << r.document;
    for (const char* said : {"nothing is saved", "nothing is kept", "keep no"})
      EXPECT_FALSE(text.contains(QString::fromLatin1(said), Qt::CaseInsensitive))
          << r.document << ": " << said;
    for (const char* name : r.named)
      EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << r.document << " does not name " << name;
  }
}

}  // namespace
