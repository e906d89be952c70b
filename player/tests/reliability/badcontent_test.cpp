// Chapterview on content folders that teachers could really hand it: odd
// links, names and sizes, files that are folders, media that cannot play,
// folders that vanish while it runs. Through the real window and start-up, on
// the offscreen platform, with message boxes and the desktop's viewer
// answered by the test. The program must show a start-up failure in its box
// and go on, and never end, hang or raise a box anywhere else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <memory>
#include <random>

#include "clipmaker.h"
#include "mediastrip.h"
#include "playerwindow.h"
#include "playerwindowtest.h"

namespace {

const QString kBoxTitle = QStringLiteral("TellmarTrainer V2.x");
constexpr int kCollapsed = 5070 / 15, kExpanded = 9825 / 15;

class ChapterviewBadContent : public PlayerWindowTest {
 protected:
  int chapterRow(const QByteArray& native) const {
    for (int i = 0; i < w->cboChapter->count(); ++i)
      if (w->cboChapter->itemData(i).toByteArray() == native) return i;
    return -1;
  }

  void pickChapter(const QByteArray& native) {
    const int row = chapterRow(native);
    ASSERT_GE(row, 0) << native.toStdString();
    pickChapterRow(*w, row);
  }

  QList<QByteArray> media() const {
    QList<QByteArray> out;
    for (int i = 0; i < mediaCount(*w); ++i) out << mediaNative(*w, i);
    std::sort(out.begin(), out.end());
    return out;
  }

  void clickMedia(const QByteArray& native) {
    int row = -1;
    for (int i = 0; i < mediaCount(*w); ++i)
      if (mediaNative(*w, i) == native) row = i;
    ASSERT_GE(row, 0) << native.toStdString();
    clickMediaRow(*w, row);
  }

  // Waits are for the player's own threads, generous so a loaded machine still gets there.
  bool playsBeyond(qint64 ms) const {
    return QTest::qWaitFor([&] { return w->wmp->position() * 1000 > ms; }, 60000);
  }
  // The player has tried the item and says where it stands.
  bool playerSettled() const {
    return QTest::qWaitFor(
        [&] {
          const QString s = w->wmp->statusText();
          return s.startsWith(QStringLiteral("Cannot play")) || s.startsWith(QStringLiteral("Finished")) ||
                 w->wmp->position() > 0;
        },
        60000);
  }

  std::string playerState() const {
    return "state " + std::to_string(w->wmp->playState()) + ", at " + std::to_string(w->wmp->position()) +
           " s, strip says \"" + w->wmp->statusText().toStdString() + "\"";
  }
};

// Start-up on a program folder that cannot be read, and on read-me files that
// are empty or a folder. A failure shows one box, then the window at its
// design size with what was read so far; an empty read-me is an empty text.
TEST_F(ChapterviewBadContent, StartUpOnAnUnreadableFolderOrAnOddReadMe) {
  content.file("plain", "a plain file");
  const struct {
    const char* what;
    std::function<void()> make;
    QString folder;
    QString inBox;  // empty: no box
    int chapters;
  } rows[] = {
      // A path through a plain file cannot be read, even by root.
      {"program folder unreadable", [] {}, content.path(QStringLiteral("plain/below")),
       content.path(QStringLiteral("plain/below")), 0},
      {"read-me empty", [&] { content.file("readMe1st.txt", ""); }, content.path(), {}, 3},
      {"read-me is a folder",
       [&] {
         QFile::remove(content.path(QStringLiteral("readMe1st.txt")));
         content.folder("readMe1st.txt");
       },
       content.path(), content.path(QStringLiteral("readMe1st.txt")), 4},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    boxes.shown.clear();
    r.make();
    startOn(r.folder);
    EXPECT_EQ(w->cboChapter->count(), r.chapters);
    EXPECT_EQ(w->txtDescription->toPlainText(), QString());
    if (r.inBox.isEmpty()) {
      EXPECT_TRUE(boxes.shown.isEmpty());
      EXPECT_EQ(outerHeight(), kCollapsed);
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].title, kBoxTitle);
    EXPECT_EQ(boxes.shown[0].icon, dialogs::Icon::None);
    EXPECT_TRUE(boxes.shown[0].text.contains(r.inBox)) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(w->wmp->isVisible()) << "the design size shows the player area";
  }
}

// Links that loop or lead nowhere, a folder named like a clip, names of 255
// bytes and names that are not text: only real media files list, every
// chapter folder lists, and the long and the undecodable names still open.
TEST_F(ChapterviewBadContent, LinksLongNamesAndFoldersNamedLikeMedia) {
  const QByteArray longChapter(255, 'c');
  const QByteArray longClip = QByteArray(251, 'm') + ".wav";
  content.clip("Odd/good.wav");
  content.clip("Odd/" + longClip);
  content.folder("Odd/folder.avi");
  content.clip(longChapter + "/inside.wav");
  content.clip("\xff\xfe/\xe9t\xe9.wav", 2);
  content.file("\xff\xfe/Desc_\xe9t\xe9.txt", "summer \xe9t\xe9");
  const auto link = [&](const QByteArray& target, const QByteArray& at) {
    ASSERT_EQ(::symlink(target.constData(), content.native(at).constData()), 0) << at.toStdString();
  };
  link(content.native("Odd/loop.avi"), "Odd/loop.avi");
  link(content.native("Odd/nothing.wav"), "Odd/dangling.wmv");
  link(content.native("Odd/good.wav"), "Odd/linked.mp3");
  link(content.native("spin"), "spin");
  link(content.native("nowhere"), "ghost");
  link(content.native("Odd"), "OddToo");

  startOn(content.path());
  EXPECT_TRUE(boxes.shown.isEmpty());
  for (const QByteArray& chapter :
       {QByteArray("Odd"), QByteArray("OddToo"), longChapter, QByteArray("\xff\xfe")})
    EXPECT_GE(chapterRow(chapter), 0) << chapter.toStdString();
  EXPECT_LT(chapterRow("spin"), 0);
  EXPECT_LT(chapterRow("ghost"), 0);
  EXPECT_EQ(w->cboChapter->count(), 7);

  pickChapter("Odd");
  EXPECT_EQ(media(), (QList<QByteArray>{"good.wav", "linked.mp3", longClip}));
  clickMedia(longClip);  // its description's name would be too long: no description
  EXPECT_EQ(w->txtDescription->toPlainText(), QString());
  EXPECT_EQ(outerHeight(), kExpanded);
  EXPECT_TRUE(playsBeyond(200));

  pickChapter("\xff\xfe");
  EXPECT_EQ(media(), (QList<QByteArray>{"\xe9t\xe9.wav"}));
  clickMedia("\xe9t\xe9.wav");
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("summer \u00e9t\u00e9"));
  EXPECT_TRUE(playsBeyond(200));

  pickChapter(longChapter);
  EXPECT_EQ(media(), (QList<QByteArray>{"inside.wav"}));
  clickMedia("inside.wav");
  EXPECT_TRUE(playsBeyond(200));
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A run of NUL characters as the box shows it: broken into lines of 16384.
QString nulLines(qsizetype n) {
  QString out;
  for (qsizetype at = 0; at < n; at += 16384) {
    if (at > 0) out += u'\n';
    out += QString(std::min<qsizetype>(16384, n - at), QChar(0));
  }
  return out;
}

// Description files that are a folder, empty, or too large to show whole:
// 3 MB of lines, and a sparse gigabyte (small on disk) with no line end.
TEST_F(ChapterviewBadContent, DescriptionsThatAreFoldersEmptyOrHuge) {
  QByteArray huge;
  const QByteArray line = "A long description line of the course, repeated to fill three megabytes.\r\n";
  while (huge.size() < 3 * 1024 * 1024) huge += line;
  content.clip("Desc/folder.wav", 1);
  content.folder("Desc/Desc_folder.txt");
  content.clip("Desc/empty.wav", 1);
  content.file("Desc/Desc_empty.txt", "");
  content.clip("Desc/huge.wav", 1);
  content.file("Desc/Desc_huge.txt", huge);
  content.clip("Desc/sparse.wav", 1);
  content.file("Desc/Desc_sparse.txt", "Sparse\r\n");
  QFile(content.path(QStringLiteral("Desc/Desc_sparse.txt"))).resize(qint64{1} << 30);

  startOn(content.path());
  pickChapter("Desc");
  const QString goesOn = QStringLiteral("\n\n[The text goes on; only its first 1 MiB is shown.]");
  QString hugeShown = QString::fromLatin1(huge.left(1 << 20));
  hugeShown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const struct {
    QByteArray clip;
    QString text;
  } rows[] = {{"folder.wav", {}},
              {"huge.wav", hugeShown + goesOn},
              {"sparse.wav", QStringLiteral("Sparse\n") + nulLines((1 << 20) - 8) + goesOn},
              {"empty.wav", {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.clip.toStdString());
    clickMedia(r.clip);
    EXPECT_TRUE(w->txtDescription->toPlainText() == r.text)
        << w->txtDescription->toPlainText().size() << " characters shown";
    EXPECT_EQ(outerHeight(), kExpanded);
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A read-me of a sparse gigabyte of lines: the window comes up at once with
// the first part of it.
TEST_F(ChapterviewBadContent, ReadMeTooLargeToShowWhole) {
  QByteArray head;
  while (head.size() < 2 * 1024 * 1024) head += "Welcome to the course.\r\n";
  content.file("readMe1st.txt", head);
  QFile(content.path(QStringLiteral("readMe1st.txt"))).resize(qint64{1} << 30);
  startOn(content.path());
  const QString shown = w->txtDescription->toPlainText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Welcome to the course.\nWelcome")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\n[The text goes on; only its first 1 MiB is shown.]")));
  EXPECT_EQ(shown.count(u'\n'), (1 << 20) / 24 + 2);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A description saved as UTF-8, with or without a byte-order mark, shows as
// the Windows-1252 one does; characters beyond that page show too, with or
// without a mark, and do not turn the rest of the text into code-page bytes.
TEST_F(ChapterviewBadContent, DescriptionsSavedAsUtf8) {
  const QByteArray asUtf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln \xE2\x82\xAC\r\nzwei\rdrei";
  content.clip("Utf/ansi.wav", 1);
  content.file("Utf/Desc_ansi.txt",
               "Gr\xFC\xDF"
               "e aus K\xF6ln \x80\r\nzwei\rdrei");
  content.clip("Utf/plain.wav", 1);
  content.file("Utf/Desc_plain.txt", asUtf8);
  content.clip("Utf/marked.wav", 1);
  content.file("Utf/Desc_marked.txt", "\xEF\xBB\xBF" + asUtf8);
  content.clip("Utf/cyrillic.wav", 1);
  content.file("Utf/Desc_cyrillic.txt", "\xEF\xBB\xBF\xD0\x96\xC3\xA9");
  content.clip("Utf/beyond.wav", 1);
  content.file("Utf/Desc_beyond.txt", "caf\xC3\xA9 \xE2\x80\x94 \xCE\xA9 \xE2\x86\x92 ok");
  startOn(content.path());
  pickChapter("Utf");
  const QString expected = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln \u20AC\nzwei\ndrei");
  for (const char* clip : {"ansi.wav", "plain.wav", "marked.wav"}) {
    clickMedia(clip);
    EXPECT_EQ(w->txtDescription->toPlainText(), expected) << clip;
  }
  clickMedia("cyrillic.wav");
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("\u0416\u00E9"));
  clickMedia("beyond.wav");
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("caf\u00E9 \u2014 \u03A9 \u2192 ok"));
}

// Media that cannot play: random bytes, zero bytes, a sound file cut off
// half-way. The player shows its own state; no box, and the window goes on
// playing the next good clip.
TEST_F(ChapterviewBadContent, BrokenMediaLeaveItToThePlayer) {
  std::mt19937 rng(7);
  QByteArray noise(256 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const QByteArray wav = wavClip(4);
  content.file("Broken/noise.avi", noise);
  content.file("Broken/zero.mp4", {});
  content.file("Broken/halfway.wav", wav.left(wav.size() / 2));
  content.clip("Broken/good.wav");

  startOn(content.path());
  pickChapter("Broken");
  EXPECT_EQ(media(), (QList<QByteArray>{"good.wav", "halfway.wav", "noise.avi", "zero.mp4"}));
  for (const QByteArray clip : {"noise.avi", "zero.mp4", "halfway.wav"}) {
    SCOPED_TRACE(clip.toStdString());
    clickMedia(clip);
    EXPECT_TRUE(playerSettled()) << playerState();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(outerHeight(), kExpanded);
    EXPECT_FALSE(w->wmp->statusText().isEmpty()) << "the player shows its state";
  }
  clickMedia("good.wav");
  EXPECT_TRUE(playsBeyond(200));
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A real video clip, made here, cut off half-way (before its index), chosen
// a few times after files that failed: each time the player must come to a
// state it can show (an error), not stay "Opening" for ever.
TEST_F(ChapterviewBadContent, TruncatedVideoEndsInAStateThePlayerShows) {
  const QString mp4 = content.path(QStringLiteral("whole.mp4"));
  const QString failure =
      suitetest::makeClip(mp4, {.seconds = 2, .size = QStringLiteral("64x48"), .rate = 10, .sound = false});
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  QFile whole(mp4);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray video = whole.readAll();
  content.file("Cut/halfway.mp4", video.left(video.size() / 2));
  content.file("Cut/zero.mp4", {});
  std::mt19937 rng(7);
  QByteArray noise(256 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  content.file("Cut/noise.avi", noise);

  startOn(content.path());
  pickChapter("Cut");
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const QByteArray before : {"noise.avi", "zero.mp4"}) {
      clickMedia(before);
      EXPECT_TRUE(playerSettled()) << playerState();
    }
    clickMedia("halfway.mp4");
    EXPECT_TRUE(playerSettled()) << playerState();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(outerHeight(), kExpanded);
  }
}

// A chapter folder removed after a chapter choice and before a media choice:
// no description, the player gets a path that is gone and says so itself.
TEST_F(ChapterviewBadContent, ChapterVanishesBeforeAMediaChoice) {
  startOn(content.path());
  pickChapter("Alpha");
  ASSERT_EQ(mediaCount(*w), 3);
  ASSERT_TRUE(QDir(content.path(QStringLiteral("Alpha"))).removeRecursively());
  clickMedia("one.wav");
  EXPECT_EQ(w->txtDescription->toPlainText(), QString());
  EXPECT_TRUE(playerSettled());
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_EQ(outerHeight(), kExpanded);
  pickChapter("Beta");
  clickMedia("four.wav");
  EXPECT_TRUE(playsBeyond(200)) << playerState();
}

// Neither document beside the program: both menus do nothing visible.
TEST_F(ChapterviewBadContent, BothDocumentsMissing) {
  startOn(content.path());
  w->mnuInfo->trigger();
  w->mnuManual->trigger();
  QTest::qWait(300);
  EXPECT_TRUE(urls.opened().isEmpty());
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_TRUE(w->isVisible());
}

}  // namespace
