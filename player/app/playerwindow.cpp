#include "playerwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <utility>

#include "codepageqt.h"
#include "dialogs.h"
#include "documents.h"
#include "medialistmodel.h"
#include "mediastrip.h"
#include "paths.h"
#include "pathtext.h"
#include "programfolder.h"

namespace chapterview {

namespace {

// One line: a message box wraps a text wider than about 500 pixels.
const QString kLegalNotice = QStringLiteral("\u00a9 2026 the Tellmar Trainer authors. All rights reserved.");
// A text read only as far as it is shown says so in its last line. Lines
// are broken at 16384 characters, which lay out in milliseconds.
QString shownText(const std::string& bytes, bool cut) {
  QString s = codepage::textFileToQString(bytes, cut, 16384);
  if (cut)
    s += QStringLiteral("\n\n[The text goes on; only its first %1 MiB is shown.]")
             .arg(chapterview::shownTextLimit >> 20);
  return s;
}

// On one line, so a name holding a line end shows whole.
QString shownName(const std::string& native) {
  return codepage::onOneLine(pathtext::toQt(native));
}

}  // namespace

PlayerWindow::PlayerWindow(const QString& programFolder, QWidget* parent)
    : PlayerWindow(QByteArray::fromStdString(pathtext::fromQt(programFolder)), parent) {}

QByteArray PlayerWindow::programFolder() {
  return QByteArray::fromStdString(files::fromPath(programfolder::path()));
}

// The watcher keeps the last place while the strip it reads is still there.
PlayerWindow::~PlayerWindow() {
  watcher_.reset();
}

void PlayerWindow::closeEvent(QCloseEvent* e) {
  watcher_->keepPlace();
  QMainWindow::closeEvent(e);
}

void PlayerWindow::start() {
  form_.started();
  centreOnScreen();  // a start-up failure box centres on the window
  load();
  centreOnScreen();
  show();
}

void PlayerWindow::showDescription() {
  const chapterview::Description& d = form_.txtDescription;
  txtDescription->setPlainText(d.kind == chapterview::Description::Kind::FileBytes
                                   ? shownText(d.text, d.cut)
                                   : QString::fromStdString(d.text));
}

void PlayerWindow::load() {
  form_.load();
  for (const std::string& name : form_.cboChapter)
    cboChapter->addItem(shownName(name), QByteArray::fromStdString(name));
  cboChapter->setCurrentIndex(-1);  // a combo box selects its first entry by itself
  if (form_.failureBox) {
    dialogs::messageBox(this, QString::fromUtf8(kProgramTitle), QString::fromStdString(*form_.failureBox),
                        dialogs::Icon::None);
    return;
  }
  showDescription();
  applyOuterHeight();
}

// A mark beside each watched item, and on each chapter seen through; a
// chapter the history knows nothing of is not listed to tell.
void PlayerWindow::showMarks() {
  const QIcon mark = CourseWatcher::watchedIcon();
  const std::vector<bool> seen = watcher_->chaptersSeen(form_.cboChapter, [this](const std::string& chapter) {
    return form_.catalogue().listMediaFiles(chapter).value;
  });
  for (int i = 0; i < cboChapter->count() && i < static_cast<int>(seen.size()); ++i)
    cboChapter->setItemIcon(i, seen[static_cast<std::size_t>(i)] ? mark : QIcon());
  media_->marksChanged();
}

// The list's context menu: a watched mark can be taken away.
void PlayerWindow::mediaMenu(const QPoint& at) {
  const QModelIndex index = lstMedia->indexAt(at);
  const std::string* picked = form_.pickedChapter();
  if (!index.isValid() || !picked) return;
  auto* menu = new QMenu(lstMedia);
  menu->setObjectName(QStringLiteral("mediaMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* unmark = menu->addAction(QStringLiteral("Mark as not watched"));
  unmark->setObjectName(QStringLiteral("markNotWatched"));
  unmark->setEnabled(media_->isMarked(index.row()));
  const std::string chapter = *picked;
  const std::string name = media_->nativeName(index.row());
  connect(unmark, &QAction::triggered, this, [this, chapter, name] { watcher_->unmark(chapter, name); });
  menu->popup(lstMedia->viewport()->mapToGlobal(at));
}

// An item ended with the next-item toggle on: the next entry is picked, as
// the student would pick it.
void PlayerWindow::playNextItem() {
  const int next = form_.mediaIndex + 1;
  if (form_.mediaIndex < 0 || next >= media_->rowCount()) return;
  const QModelIndex at = media_->index(next);
  lstMedia->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  lstMedia->scrollTo(at);
}

void PlayerWindow::chapterChoice(int index) {
  const bool described = form_.chapterChoice(index);
  media_->setNames(form_.lstMedia);
  lstMedia->setCurrentIndex({});
  if (described) showDescription();
  showMarks();
  applyOuterHeight();
  // An item is likely to come next.
  wmp->preparePlayer();
}

void PlayerWindow::mediaChoice() {
  const QModelIndexList selected = lstMedia->selectionModel()->selectedIndexes();
  if (selected.isEmpty() || !form_.mediaChoice(selected.first().row())) return;
  showDescription();
  // The name of the item before stays open until the player has let it go.
  nativefile::OpenName next(*form_.playing);
  // The strip names the item itself, not a descriptor it may be given.
  const std::string& item = *form_.pickedItem();
  wmp->setURL(next.name(), shownName(item));
  wmp->play();
  playing_ = std::move(next);
  watcher_->picked(*form_.pickedChapter(), item);
  applyOuterHeight();
  centreVertically();
}

// A document that is not there does nothing; one that is there but that no
// program of the desktop opens is named in a box, rather than nothing at all.
void PlayerWindow::openDocument(const char* fileName) {
  const auto path = form_.documentPath(fileName);
  if (!path) return;
  documents::open(*path, this, [this, shown = shownName(*path)] {
    dialogs::messageBox(
        this, QString::fromUtf8(kProgramTitle),
        QStringLiteral("The document %1 cannot be opened: no program to open it is installed.").arg(shown),
        dialogs::Icon::Information);
  });
}

void PlayerWindow::about() {
  dialogs::messageBox(this, QString::fromUtf8(kAboutTitle), kLegalNotice, dialogs::Icon::Information);
}

}  // namespace chapterview
