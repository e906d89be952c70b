// The player window driven through real mouse and key events on the
// offscreen platform, on a content folder made by the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

#include "mediastrip.h"
#include "patience.h"
#include "playerwindow.h"
#include "playerwindowtest.h"
#include "qtprinters.h"

namespace {

class ChapterviewWindow : public PlayerWindowTest {
 protected:
  void pickChapter(const QString& name) {
    int row = w->cboChapter->findText(name);
    ASSERT_GE(row, 0) << name.toStdString();
    pickChapterRow(*w, row);
  }

  void clickMedia(const QString& name) {
    int row = -1;
    for (int i = 0; i < mediaCount(*w); ++i)
      if (mediaText(*w, i) == name) row = i;
    ASSERT_GE(row, 0) << name.toStdString();
    clickMediaRow(*w, row);
  }

  QStringList mediaNames() const {
    QStringList out;
    for (int i = 0; i < mediaCount(*w); ++i) out << mediaText(*w, i);
    out.sort();
    return out;
  }

  // The player's position in milliseconds.
  qint64 playerPosition() const { return std::llround(w->wmp->position() * 1000); }
  bool playsBeyond(qint64 ms) const {
    return QTest::qWaitFor([&] { return playerPosition() > ms; }, 15000);
  }

  float expectedTop() const {
    return (static_cast<float>(w->screen()->geometry().height()) * 15.0f - 9825.0f) / 2.0f;
  }
};

}  // namespace

// Chapters and read-me on show, nothing chosen, the window collapsed to its
// outer height and centred.
TEST_F(ChapterviewWindow, StartsCollapsedWithChaptersAndReadMe) {
  startOn(content.path());
  EXPECT_TRUE(boxes.shown.isEmpty());
  QStringList chapters;
  for (int i = 0; i < w->cboChapter->count(); ++i) chapters << w->cboChapter->itemText(i);
  chapters.sort();
  EXPECT_EQ(chapters,
            (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Empty")}));
  EXPECT_EQ(w->cboChapter->currentIndex(), -1);
  EXPECT_EQ(mediaCount(*w), 0);
  EXPECT_EQ(w->txtDescription->toPlainText(),
            QStringLiteral("Welcome to the course.\nPick a chapter, then a clip.\n"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tellmar Trainer V1.x"));
  EXPECT_EQ(outerHeight(), 5070 / 15);
  EXPECT_LT(w->height(), outerHeight()) << "the frame counts towards the outer height";
  QPoint centre = w->screen()->geometry().center();
  EXPECT_LE(std::abs(w->frameGeometry().center().y() - centre.y()), 1);
  EXPECT_LE(std::abs(w->frameGeometry().center().x() - centre.x()), 1);
}

// A start-up failure: one box with the reason, then the window at its
// design size with whatever was read before the failure.
TEST_F(ChapterviewWindow, StartUpFailureShowsTheReasonAndTheDesignSize) {
  struct {
    const char* what;
    QString folder;
    QString pathInText;
    int chapters;
  } rows[] = {
      {"no program folder", content.path(QStringLiteral("gone")), content.path(QStringLiteral("gone")), 0},
      {"no read-me", content.path(), content.path(QStringLiteral("readMe1st.txt")), 3},
  };
  QFile::remove(content.path(QStringLiteral("readMe1st.txt")));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    boxes.shown.clear();
    startOn(r.folder);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("TellmarTrainer V2.x"));
    EXPECT_EQ(boxes.shown[0].icon, dialogs::Icon::None);
    EXPECT_TRUE(boxes.shown[0].text.contains(r.pathInText)) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(w->cboChapter->count(), r.chapters);
    EXPECT_EQ(w->txtDescription->toPlainText(), QString());
    EXPECT_EQ(w->centralWidget()->size(), QSize(545, 600));
    EXPECT_TRUE(w->wmp->isVisible());
  }
  // The program works on: a chapter lists and collapses the window.
  pickChapter(QStringLiteral("Alpha"));
  EXPECT_EQ(mediaCount(*w), 3);
  EXPECT_EQ(outerHeight(), 5070 / 15);
}

// Every control where the design puts it, in pixels of 15 form units.
TEST_F(ChapterviewWindow, ControlsSitWhereTheDesignPutsThem) {
  startOn(content.path());
  struct {
    QWidget* control;
    QWidget* parent;
    QRect at;
  } rows[] = {
      {w->Picture1, w->centralWidget(), {0, 0, 585, 617}}, {w->cboChapter, w->Picture1, {120, 16, 409, 21}},
      {w->lstMedia, w->Picture1, {120, 48, 409, 82}},      {w->Frame1, w->Picture1, {16, 136, 513, 137}},
      {w->txtDescription, w->Frame1, {8, 16, 497, 113}},   {w->Shape1, w->Picture1, {16, 288, 514, 297}},
      {w->wmp, w->Picture1, {16, 288, 513, 297}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.control->objectName().toStdString());
    EXPECT_EQ(r.control->parentWidget(), r.parent);
    EXPECT_EQ(r.control->geometry(), r.at);
  }
  EXPECT_EQ(w->centralWidget()->width(), 545);
  for (QLabel* l : {w->Label1, w->Label2}) {
    EXPECT_EQ(l->text(), QStringLiteral("Select Chapter:"));
    EXPECT_EQ(l->size(), l->sizeHint()) << "sized to its text";
    EXPECT_TRUE(l->font().bold());
    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 8.25);
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(l->autoFillBackground());
  }
  EXPECT_EQ(w->Label1->pos(), QPoint(24, 16));
  EXPECT_EQ(w->Label2->pos(), QPoint(24, 48));
  EXPECT_EQ(w->Frame1->title(), QStringLiteral("Description"));
  EXPECT_TRUE(w->Frame1->font().bold());
  EXPECT_FALSE(w->txtDescription->font().bold());
  EXPECT_EQ(w->txtDescription->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(w->txtDescription->isReadOnly());
  EXPECT_FALSE(w->cboChapter->isEditable());
  EXPECT_EQ(w->lstMedia->selectionMode(), QAbstractItemView::SingleSelection);

  // What is painted: the dark panel, the white outline around the player.
  QImage shot = w->grab().toImage();
  QPoint panel = w->Picture1->mapTo(w.get(), QPoint(4, 4));
  EXPECT_EQ(shot.pixelColor(panel), QColor(64, 64, 64));
  // The frame's own panel is shaded by the style; its background is the grey.
  EXPECT_EQ(w->Frame1->palette().color(QPalette::Window), QColor(64, 64, 64));
  EXPECT_TRUE(w->Frame1->autoFillBackground());
  EXPECT_EQ(w->Frame1->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_NE(w->txtDescription->palette().color(QPalette::Base), QColor(64, 64, 64));
  w->resize(w->width(), 700);  // the player area in view
  QImage shape = w->Shape1->grab().toImage();
  EXPECT_EQ(shape.pixelColor(0, 100), QColor(Qt::white));
  EXPECT_EQ(shape.pixelColor(513, 100), QColor(Qt::white));

  Qt::WindowFlags f = w->windowFlags();
  EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

  QStringList menus;
  for (QAction* a : w->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{QStringLiteral("Info"), QStringLiteral("Help"), QStringLiteral("Exit")}));
  EXPECT_EQ(w->mnuHelp->actions(), (QList<QAction*>{w->mnuAbout, w->mnuManual}));
  EXPECT_EQ(w->mnuManual->text(), QStringLiteral("Manual"));
}

// A pick shows the description (or empties the box), plays the clip and
// expands the window centred vertically, left edge kept.
TEST_F(ChapterviewWindow, MediaChoiceDescribesPlaysAndExpands) {
  startOn(content.path());
  pickChapter(QStringLiteral("Alpha"));
  w->move(37, 20);  // the user moved the window
  QTest::qWait(0);
  struct {
    const char* media;
    const char* description;
  } rows[] = {{"one.wav", "About one.\nSecond line \u201cquoted\u201d."},
              {"two.wav", ""},
              {"three.wav", "About three."}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.media);
    clickMedia(QString::fromUtf8(r.media));
    EXPECT_EQ(w->txtDescription->toPlainText(), QString::fromUtf8(r.description));
    EXPECT_EQ(w->wmp->URL(), content.path(QStringLiteral("Alpha/") + QString::fromUtf8(r.media)));
    EXPECT_EQ(outerHeight(), 9825 / 15);
    ASSERT_TRUE(w->lastTop());
    EXPECT_FLOAT_EQ(*w->lastTop(), expectedTop());
    EXPECT_EQ(w->frameGeometry().top(), std::lround(expectedTop() / 15));
    EXPECT_EQ(w->frameGeometry().left(), 37);
  }
  EXPECT_TRUE(playsBeyond(300)) << "the clip plays";
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A chapter pick refills the list with nothing selected and collapses, but
// the player plays on and the description stays; the same chapter again
// counts as a pick too, and sees files added meanwhile.
TEST_F(ChapterviewWindow, ChapterChoiceRefillsCollapsesAndLeavesThePlayer) {
  startOn(content.path());
  pickChapter(QStringLiteral("Alpha"));
  EXPECT_EQ(mediaNames(),
            (QStringList{QStringLiteral("one.wav"), QStringLiteral("three.wav"), QStringLiteral("two.wav")}));
  EXPECT_TRUE(selectedMedia(*w) < 0);

  struct {
    const char* play;
    const char* addBefore;
    const char* chapter;
    QStringList listed;
  } rows[] = {
      {"one.wav", nullptr, "Beta", {QStringLiteral("four.wav")}},
      {"four.wav", "Beta/five.wav", "Beta", {QStringLiteral("five.wav"), QStringLiteral("four.wav")}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.chapter);
    clickMedia(QString::fromUtf8(r.play));
    ASSERT_EQ(outerHeight(), 9825 / 15);
    ASSERT_TRUE(playsBeyond(200));
    if (r.addBefore) content.clip(r.addBefore);
    const QString playing = w->wmp->URL();
    const QString description = w->txtDescription->toPlainText();
    const QPoint topLeft = w->frameGeometry().topLeft();

    pickChapter(QString::fromUtf8(r.chapter));
    EXPECT_EQ(mediaNames(), r.listed);
    EXPECT_TRUE(selectedMedia(*w) < 0);
    EXPECT_EQ(outerHeight(), 5070 / 15);
    EXPECT_EQ(w->frameGeometry().topLeft(), topLeft);
    EXPECT_EQ(w->txtDescription->toPlainText(), description);
    EXPECT_EQ(w->wmp->URL(), playing);
    const qint64 before = playerPosition();
    EXPECT_TRUE(playsBeyond(before + 200)) << "playing on after the collapse";
  }

  // By keyboard on the closed box: the neighbouring chapter is a pick as well.
  w->cboChapter->setFocus();
  const int row = w->cboChapter->currentIndex();
  QTest::keyClick(w->cboChapter, row == 0 ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_NE(w->cboChapter->currentIndex(), row);
  const QString now = w->cboChapter->currentText();
  EXPECT_EQ(mediaCount(*w), now == QStringLiteral("Alpha") ? 3 : now == QStringLiteral("Beta") ? 2 : 0);
}

// Stepping through the list with the arrow keys plays every entry in turn.
TEST_F(ChapterviewWindow, ArrowKeysPlayEachEntry) {
  startOn(content.path());
  pickChapter(QStringLiteral("Alpha"));
  w->lstMedia->setFocus();
  QStringList played;
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
    QTest::keyClick(w->lstMedia, k);
    ASSERT_GE(selectedMedia(*w), 0);
    QString name = mediaText(*w, selectedMedia(*w));
    EXPECT_EQ(w->wmp->URL(), content.path(QStringLiteral("Alpha/") + name));
    played << name;
  }
  QStringList order;
  for (int i = 0; i < 3; ++i) order << mediaText(*w, i);
  EXPECT_EQ(played, (QStringList{order[0], order[1], order[2], order[1]}));
  EXPECT_EQ(outerHeight(), 9825 / 15);
}

// A chapter folder removed while the program runs: an empty list and the
// reason in the description box, no box, no end.
TEST_F(ChapterviewWindow, VanishedChapterSaysSoAndGoesOn) {
  startOn(content.path());
  QDir(content.path(QStringLiteral("Beta"))).removeRecursively();
  pickChapter(QStringLiteral("Beta"));
  EXPECT_EQ(mediaCount(*w), 0);
  EXPECT_TRUE(w->txtDescription->toPlainText().contains(content.path(QStringLiteral("Beta"))));
  EXPECT_TRUE(boxes.shown.isEmpty());
  pickChapter(QStringLiteral("Alpha"));
  EXPECT_EQ(mediaCount(*w), 3);
}

// Names that are not valid text show with replacement characters and still
// open: the description by its bytes, the clip through the file itself.
TEST_F(ChapterviewWindow, NamesThatAreNotTextStillOpen) {
  content.clip("Caf\xe9/\xff.wav");
  content.file("Caf\xe9/Desc_\xff.txt", "bytes \xe9");
  startOn(content.path());
  int row = -1;
  for (int i = 0; i < w->cboChapter->count(); ++i)
    if (w->cboChapter->itemText(i).startsWith(QStringLiteral("Caf"))) row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ(w->cboChapter->itemText(row), QStringLiteral("Caf\ufffd"));
  pickChapter(w->cboChapter->itemText(row));
  ASSERT_EQ(mediaCount(*w), 1);
  EXPECT_EQ(mediaText(*w, 0), QStringLiteral("\ufffd.wav"));
  clickMedia(QStringLiteral("\ufffd.wav"));
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("bytes \u00e9"));
  char target[4096] = {};
  ssize_t n = readlink(QFile::encodeName(w->wmp->URL()).constData(), target, sizeof target - 1);
  ASSERT_GT(n, 0) << w->wmp->URL().toStdString();
  EXPECT_EQ(QByteArray(target, static_cast<qsizetype>(n)), content.native("Caf\xe9/\xff.wav"));
  EXPECT_TRUE(playsBeyond(200));
  EXPECT_EQ(w->wmp->statusText(), QStringLiteral("Playing \ufffd.wav")) << "the item's own name";
}

// A name holding a line end, a tab or another control character shows whole
// and on one line, each such character as its visible mark: in the chapter
// box, the list and the status line ("Playing new" was all it said).
TEST_F(ChapterviewWindow, NamesWithControlCharactersShowOnOneLine) {
  content.clip("Two\nLines/new\nline.wav");
  content.clip("Two\nLines/tab\there\x7f.wav");
  startOn(content.path());
  EXPECT_GE(w->cboChapter->findText(QStringLiteral("Two\u00b6Lines")), 0);
  pickChapter(QStringLiteral("Two\u00b6Lines"));
  ASSERT_EQ(mediaCount(*w), 2);
  EXPECT_EQ(mediaText(*w, 0), QStringLiteral("new\u00b6line.wav"));
  EXPECT_EQ(mediaText(*w, 1), QStringLiteral("tab\u2192here\ufffd.wav"));
  clickMedia(QStringLiteral("new\u00b6line.wav"));
  EXPECT_TRUE(playsBeyond(200)) << "the file opens by its own name";
  EXPECT_EQ(w->wmp->statusText(), QStringLiteral("Playing new\u00b6line.wav"));
}

// A click on the item already selected is a pick of its own: it plays again
// from the start and the window is centred again. A click below the entries
// changes nothing.
TEST_F(ChapterviewWindow, ClickOnTheSelectedItemPlaysItAgain) {
  startOn(content.path());
  pickChapter(QStringLiteral("Alpha"));
  clickMedia(QStringLiteral("one.wav"));
  ASSERT_TRUE(playsBeyond(1500));
  w->move(37, 20);
  QTest::qWait(0);

  clickMedia(QStringLiteral("one.wav"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return playerPosition() < 1000; }, 15000)) << "from the start";
  EXPECT_EQ(w->frameGeometry().top(), std::lround(expectedTop() / 15));
  EXPECT_EQ(w->frameGeometry().left(), 37);

  const QPoint below(5, w->lstMedia->viewport()->height() - 3);
  ASSERT_FALSE(w->lstMedia->indexAt(below).isValid());
  QTest::mouseClick(w->lstMedia->viewport(), Qt::LeftButton, {}, below);
  QTest::mouseDClick(w->lstMedia->viewport(), Qt::LeftButton, {}, below);
  ASSERT_GE(selectedMedia(*w), 0);
  EXPECT_EQ(mediaText(*w, selectedMedia(*w)), QStringLiteral("one.wav"));
  const qint64 at = playerPosition();
  EXPECT_TRUE(playsBeyond(at + 200)) << "and plays on";
}

// Tab leaves the description box as it leaves any other control, and a tab
// in a description is eight average characters wide, as a Windows edit box
// draws it.
TEST_F(ChapterviewWindow, TabMovesOnFromTheDescription) {
  content.file("readMe1st.txt", "a\tb");
  startOn(content.path());
  w->activateWindow();
  w->txtDescription->setFocus();
  ASSERT_TRUE(w->txtDescription->hasFocus());
  QTest::keyClick(w->txtDescription, Qt::Key_Tab);
  EXPECT_FALSE(w->txtDescription->hasFocus());
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("a\tb"));
  EXPECT_DOUBLE_EQ(w->txtDescription->tabStopDistance(),
                   QFontMetricsF(w->txtDescription->font()).averageCharWidth() * 8);
}

// A program folder whose name is not valid text: the content beside the
// program still reads, and a document goes out as the folder's own bytes.
TEST_F(ChapterviewWindow, ProgramFolderThatIsNotTextStillReads) {
  content.file("\xc9l\xe8ve/readMe1st.txt", "Welcome.");
  content.clip("\xc9l\xe8ve/Chapter/a.wav");
  content.file("\xc9l\xe8ve/Info.pdf", "%PDF-1.4\n");
  w = std::make_unique<PlayerWindow>(content.native("\xc9l\xe8ve"));
  w->start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), suitetest::patienceMs));
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_EQ(w->txtDescription->toPlainText(), QStringLiteral("Welcome."));
  pickChapter(QStringLiteral("Chapter"));
  EXPECT_EQ(mediaCount(*w), 1);
  QTest::mouseClick(w->menuBar(), Qt::LeftButton, {}, w->menuBar()->actionGeometry(w->mnuInfo).center());
  ASSERT_TRUE(urls.waitOpened(1));
  EXPECT_EQ(QByteArray::fromPercentEncoding(urls.opened()[0].toEncoded()),
            "file://" + content.native("\xc9l\xe8ve/Info.pdf"));
}

// The menus: documents only when they are there, the About box, Exit.
TEST_F(ChapterviewWindow, MenusOpenDocumentsAboutAndExit) {
  startOn(content.path());
  auto clickBar = [&](QAction* a) {
    QTest::mouseClick(w->menuBar(), Qt::LeftButton, {}, w->menuBar()->actionGeometry(a).center());
  };
  auto clickHelp = [&](QAction* item) {
    clickBar(w->mnuHelp->menuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->mnuHelp, suitetest::patienceMs));
    QTest::mouseClick(w->mnuHelp, Qt::LeftButton, {}, w->mnuHelp->actionGeometry(item).center());
  };

  clickBar(w->mnuInfo);
  clickHelp(w->mnuManual);
  QTest::qWait(300);
  EXPECT_TRUE(urls.opened().isEmpty()) << "missing documents open nothing";
  EXPECT_TRUE(boxes.shown.isEmpty());

  content.file("Info.pdf", "%PDF-1.4\n");
  content.file("PlayerManual.pdf", "%PDF-1.4\n");
  clickBar(w->mnuInfo);
  ASSERT_TRUE(urls.waitOpened(1));
  clickHelp(w->mnuManual);
  ASSERT_TRUE(urls.waitOpened(2));
  EXPECT_EQ(urls.opened(),
            (QList<QUrl>{QUrl::fromLocalFile(content.path(QStringLiteral("Info.pdf"))),
                         QUrl::fromLocalFile(content.path(QStringLiteral("PlayerManual.pdf")))}));
  QTest::qWait(300);
  EXPECT_TRUE(boxes.shown.isEmpty()) << "opened: nothing to say";

  // No program to open a document that is there: a box names it.
  urls.fails(true);
  clickBar(w->mnuInfo);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown.size() == 1; }, suitetest::patienceMs));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("TellmarTrainer V2.x"));
  EXPECT_TRUE(boxes.shown[0].text.contains(content.path(QStringLiteral("Info.pdf"))))
      << boxes.shown[0].text.toStdString();
  boxes.shown.clear();
  urls.fails(false);

  clickHelp(w->mnuAbout);
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Tellmar Trainer V2.x"));
  EXPECT_EQ(boxes.shown[0].icon, dialogs::Icon::Information);
  EXPECT_FALSE(boxes.shown[0].text.isEmpty());
  EXPECT_FALSE(boxes.shown[0].text.contains(QLatin1Char('\n')));

  clickBar(w->mnuExit);
  EXPECT_FALSE(w->isVisible());
}
