#include "playerwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>

#include "codepageqt.h"
#include "dialogs.h"
#include "documents.h"
#include "medialistmodel.h"
#include "mediastrip.h"
#include "pathtext.h"
#include "playergeometry.h"
#include "programfolder.h"
#include "windowframe.h"

namespace chapterview {

namespace {

// One line: a message box wraps a text wider than about 500 pixels.
const QString kLegalNotice = QStringLiteral("\u00a9 2026 the Tellmar Trainer authors. All rights reserved.");
const QColor kDarkGrey(64, 64, 64);

// A rectangle in form units, placed in pixels.
QRect formRect(int left, int top, int width, int height) {
  return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

// The face that stands in for MS Sans Serif, at its 8.25 points.
QFont formFont(bool bold) {
  QFont f;
  f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.25);
  f.setBold(bold);
  return f;
}

// White text on whatever lies beneath.
void whiteCaption(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(p);
  w->setFont(formFont(true));
}

void darkBackground(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, kDarkGrey);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// The application's colours, every role set, so that the frame's white
// caption and grey background do not reach the text box inside it.
QPalette ownPalette(const QWidget* w) {
  QPalette p = QApplication::palette(w);
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      auto group = static_cast<QPalette::ColorGroup>(g);
      auto role = static_cast<QPalette::ColorRole>(r);
      p.setBrush(group, role, p.brush(group, role));
    }
  return p;
}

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

// The white outline the player lies on.
class RectangleShape : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

// The window's icon: a white play mark on the panel's grey.
QIcon programIcon() {
  QPixmap pm(32, 32);
  pm.fill(kDarkGrey);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const QPointF mark[] = {{10, 7}, {26, 16}, {10, 25}};
  p.drawPolygon(mark, 3);
  return QIcon(pm);
}

}  // namespace

PlayerWindow::PlayerWindow(const QString& programFolder, QWidget* parent)
    : PlayerWindow(QByteArray::fromStdString(pathtext::fromQt(programFolder)), parent) {}

QByteArray PlayerWindow::programFolder() {
  return QByteArray::fromStdString(programfolder::path().native());
}

PlayerWindow::PlayerWindow(const QByteArray& programFolder, QWidget* parent)
    : QMainWindow(parent), form_(programFolder.toStdString()) {
  setObjectName(QStringLiteral("frmPlayer"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(programIcon());
  // Sizable, with a minimise and no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  auto* client = new QWidget(this);
  setCentralWidget(client);

  Picture1 = new QWidget(client);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(formRect(0, 0, 8775, 9255));
  darkBackground(Picture1);
  Picture1->setFont(formFont(false));

  auto makeLabel = [this](const char* name, int top) {
    auto* l = new QLabel(QStringLiteral("Select Chapter:"), Picture1);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(formRect(360, top, 1335, 195));
    whiteCaption(l);
    l->adjustSize();  // sized to its text, from its top-left corner
    return l;
  };
  Label1 = makeLabel("Label1", 240);
  Label2 = makeLabel("Label2", 720);

  cboChapter = new QComboBox(Picture1);
  cboChapter->setObjectName(QStringLiteral("cboChapter"));
  // The two labels beside the lists both read "Select Chapter:"; a screen
  // reader is told what each list holds.
  cboChapter->setAccessibleName(QStringLiteral("Chapter"));
  cboChapter->setGeometry(formRect(1800, 240, 6135, 315));
  cboChapter->setEditable(false);
  cboChapter->setInsertPolicy(QComboBox::InsertAtBottom);
  // activated, not currentIndexChanged: picking the same chapter again counts.
  connect(cboChapter, &QComboBox::activated, this, &PlayerWindow::chapterChoice);

  lstMedia = new QListView(Picture1);
  lstMedia->setObjectName(QStringLiteral("lstMedia"));
  lstMedia->setAccessibleName(QStringLiteral("Items"));
  lstMedia->setGeometry(formRect(1800, 720, 6135, 1230));
  lstMedia->setSelectionMode(QAbstractItemView::SingleSelection);
  lstMedia->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every entry is one line of text; with one row height the list need not
  // measure each of a large chapter's thousands of names.
  lstMedia->setUniformItemSizes(true);
  // A watched mark keeps the rows as tall as without it (the delegate).
  const int line = lstMedia->fontMetrics().height();
  lstMedia->setIconSize(QSize(line, line));
  lstMedia->setItemDelegate(new MediaListDelegate(lstMedia));
  media_ = new MediaListModel(lstMedia);
  lstMedia->setModel(media_);
  // Every change of the selection, by mouse or arrow key, plays the entry;
  // so does a click on the entry already selected.
  connect(lstMedia->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &PlayerWindow::mediaChoice);
  connect(lstMedia, &QAbstractItemView::clicked, this, [this](const QModelIndex&) {
    if (std::exchange(repick_, false)) mediaChoice();
  });
  lstMedia->installEventFilter(this);
  lstMedia->viewport()->installEventFilter(this);
  lstMedia->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstMedia, &QWidget::customContextMenuRequested, this, &PlayerWindow::mediaMenu);

  Frame1 = new QGroupBox(QStringLiteral("Description"), Picture1);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(formRect(240, 2040, 7695, 2055));
  darkBackground(Frame1);
  whiteCaption(Frame1);

  txtDescription = new QPlainTextEdit(Frame1);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setAccessibleName(QStringLiteral("Description"));
  txtDescription->setGeometry(formRect(120, 240, 7455, 1695));
  txtDescription->setFont(formFont(false));
  txtDescription->setPalette(ownPalette(txtDescription));
  txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on, as in a dialog; a tab in a description is as wide as a
  // Windows edit box draws it, 32 dialog units: eight average characters.
  txtDescription->setTabChangesFocus(true);
  txtDescription->setTabStopDistance(QFontMetricsF(txtDescription->font()).averageCharWidth() * 8);

  // Made before the player so that the player lies over it.
  Shape1 = new RectangleShape(Picture1);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(formRect(240, 4320, 7710, 4455));

  wmp = new MediaStrip(MediaStrip::Layout::VideoAbove, Picture1);
  wmp->setObjectName(QStringLiteral("wmp"));
  wmp->setAccessibleName(QStringLiteral("Player"));
  wmp->setGeometry(formRect(240, 4320, 7695, 4455));

  watcher_ = std::make_unique<CourseWatcher>(wmp, programFolder.toStdString());
  // The list asks only for the rows it draws, of the chapter shown now.
  media_->setMark(CourseWatcher::watchedIcon(), [this](const std::string& name) {
    if (form_.chapterIndex < 0 || form_.chapterIndex >= static_cast<int>(form_.cboChapter.size()))
      return false;
    const std::string& chapter = form_.cboChapter[static_cast<std::size_t>(form_.chapterIndex)];
    return watcher_ && watcher_->mayHaveWatched(chapter) && watcher_->isWatched(chapter, name);
  });
  connect(watcher_.get(), &CourseWatcher::marksChanged, this, &PlayerWindow::showMarks);
  connect(watcher_.get(), &CourseWatcher::nextWanted, this, &PlayerWindow::playNextItem);
  // The offer's key from the strip's own controls and the full-screen picture.
  connect(wmp, &MediaStrip::keyDown, this, [this](int vk, int shift) {
    if (vk == 'R' && shift == 0) watcher_->takeOffer();
  });
  // The player's keys from the chapter box as well; the description box is
  // typed in, so its keys stay text.
  cboChapter->installEventFilter(this);
  installEventFilter(this);

  QMenuBar* bar = menuBar();
  mnuInfo = bar->addAction(QStringLiteral("Info"));
  mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
  mnuHelp = bar->addMenu(QStringLiteral("Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuAbout = mnuHelp->addAction(QStringLiteral("About"));
  mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
  mnuManual = mnuHelp->addAction(QStringLiteral("Manual"));
  mnuManual->setObjectName(QStringLiteral("mnuManual"));
  mnuExit = bar->addAction(QStringLiteral("Exit"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuInfo, &QAction::triggered, this, [this] { openDocument("Info.pdf"); });
  connect(mnuAbout, &QAction::triggered, this, &PlayerWindow::about);
  connect(mnuManual, &QAction::triggered, this, [this] { openDocument("PlayerManual.pdf"); });
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);

  // The design size: its client area below the menu bar.
  resize(toPixels(designClientWidth), bar->sizeHint().height() + toPixels(designClientHeight));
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
  for (int i = 0; i < cboChapter->count() && i < static_cast<int>(form_.cboChapter.size()); ++i) {
    const std::string& chapter = form_.cboChapter[static_cast<std::size_t>(i)];
    const bool seen = watcher_->mayHaveWatched(chapter) &&
                      watcher_->chapterWatched(chapter, form_.catalogue().listMediaFiles(chapter).value);
    cboChapter->setItemIcon(i, seen ? mark : QIcon());
  }
  media_->marksChanged();
}

// The list's context menu: a watched mark can be taken away.
void PlayerWindow::mediaMenu(const QPoint& at) {
  const QModelIndex index = lstMedia->indexAt(at);
  if (!index.isValid() || form_.chapterIndex < 0) return;
  auto* menu = new QMenu(lstMedia);
  menu->setObjectName(QStringLiteral("mediaMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* unmark = menu->addAction(QStringLiteral("Mark as not watched"));
  unmark->setObjectName(QStringLiteral("markNotWatched"));
  unmark->setEnabled(media_->isMarked(index.row()));
  const std::string chapter = form_.cboChapter[static_cast<std::size_t>(form_.chapterIndex)];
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
  wmp->setURL(next.name(), shownName(form_.lstMedia[static_cast<std::size_t>(form_.mediaIndex)]));
  wmp->play();
  playing_ = std::move(next);
  watcher_->picked(form_.cboChapter[static_cast<std::size_t>(form_.chapterIndex)],
                   form_.lstMedia[static_cast<std::size_t>(form_.mediaIndex)]);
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

QMargins PlayerWindow::frame() const {
  return windowframe::of(*this);
}

// The frame's corner at (left, top), with the frame as the window system has
// it now: Qt's frame-inclusive move() counts the frame Qt last heard of.
void PlayerWindow::placeFrame(int left, int top) {
  const QMargins m = frame();
  setGeometry(QRect(QPoint(left + m.left(), top + m.top()), size()));
}

void PlayerWindow::applyOuterHeight() {
  QMargins m = frame();
  frameUsed_ = m.top() + m.bottom();
  if (!isMaximized() && !m.isNull()) normalFrame_ = frameUsed_;
  if (form_.outerHeight) resize(width(), clientHeightFor(*form_.outerHeight, frameUsed_));
  const bool shown = form_.playerShown();
  Shape1->setVisible(shown);
  wmp->setVisible(shown);
}

// The window has no maximise button, but a window manager may offer one
// anyway: a maximised window goes back to its own size at once. The window
// manager may tell of the state before or after it resizes, and may take
// the way back as it comes, so a window left as wide as its screen after
// that goes back too.
void PlayerWindow::undoMaximise() {
  // Maximised, whether or not the window manager has told so yet: only the
  // frame it had before counts until that frame is back. Decided first: the
  // state change below is handled before it returns.
  const bool restore = normalFrame_ > 0;
  restoring_ = restore;
  if (isMaximized()) setWindowState(windowState() & ~Qt::WindowMaximized);
  const int w =
      normal_.isValid() && screen() && frameGeometry().width() >= screen()->availableGeometry().width()
          ? normal_.width()
          : width();
  if (restore) {
    frameUsed_ = normalFrame_;
    if (form_.outerHeight) resize(w, clientHeightFor(*form_.outerHeight, frameUsed_));
  } else {
    resize(w, height());
    applyOuterHeight();
  }
  // The window manager may give the frame back later than the window, and
  // a frame that changes alone brings the window no event: looked at again.
  for (int ms : {250, 1000, 3000}) QTimer::singleShot(ms, this, &PlayerWindow::recheckFrame);
}

void PlayerWindow::recheckFrame() {
  if (isMinimized() || isMaximized()) return;
  const QMargins m = frame();
  if (m.isNull() || m.top() + m.bottom() == frameUsed_) return;
  restoring_ = false;
  applyOuterHeight();
}

void PlayerWindow::centreOnScreen() {
  form_.started();
  if (!screen()) return;  // no screen attached: nothing to centre on
  QRect s = screen()->geometry();
  QRect f = geometry().marginsAdded(frame());
  placeFrame(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height()) / 2);
}

// The screen's full height, taskbar included, against the outer height as
// it stands now; the left edge stays where the user put it.
void PlayerWindow::centreVertically() {
  if (!screen()) return;
  const float screenHeight = static_cast<float>(screen()->geometry().height() * formUnitsPerPixel);
  const QRect outer = geometry().marginsAdded(frame());
  const float windowHeight = static_cast<float>(outer.height() * formUnitsPerPixel);
  const float top = centredTop(screenHeight, windowHeight);
  lastTop_ = top;
  placeFrame(outer.x(), screen()->geometry().y() + static_cast<int>(std::lround(top / formUnitsPerPixel)));
}

// With nothing selected, the first arrow key selects the entry under the
// cursor (the first one) rather than stepping past it: the list view puts
// its cursor on the first entry, unselected, when it gets the focus.
bool PlayerWindow::eventFilter(QObject* watched, QEvent* e) {
  // A key the description box leaves (Esc) travels on to the window: not a
  // player key either, the focus being where the student types.
  if (e->type() == QEvent::KeyPress && (watched == lstMedia || watched == cboChapter || watched == this) &&
      !txtDescription->hasFocus()) {
    if (playerKeyFromWindow(static_cast<QKeyEvent*>(e))) return true;
  }
  if (watched == lstMedia && e->type() == QEvent::KeyPress && media_->rowCount() > 0 &&
      !lstMedia->selectionModel()->hasSelection()) {
    int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      const QModelIndex at = lstMedia->currentIndex().isValid() ? lstMedia->currentIndex() : media_->index(0);
      lstMedia->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  // A click below the entries keeps the item that plays selected; a click on
  // the selected entry picks it again.
  if (watched == lstMedia->viewport() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
    const QModelIndex at = lstMedia->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (!at.isValid()) return true;
    repick_ = e->type() == QEvent::MouseButtonPress && lstMedia->selectionModel()->isSelected(at);
  }
  return QMainWindow::eventFilter(watched, e);
}

bool PlayerWindow::event(QEvent* e) {
  bool handled = QMainWindow::event(e);
  if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && windowState() == Qt::WindowNoState &&
      screen() && frameGeometry().width() < screen()->availableGeometry().width())
    normal_ = geometry();
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    // A window manager that frames the window without moving it (weston's,
    // for Xwayland) sends none of the above; the focus it then gives comes
    // after the frame.
    case QEvent::WindowActivate: {
      const bool maximised =
          screen() && (isMaximized() || frameGeometry().width() >= screen()->availableGeometry().width());
      if ((e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize) && !isMinimized() &&
          maximised) {
        // Not inside the change itself: the window system is still applying it.
        QTimer::singleShot(0, this, &PlayerWindow::undoMaximise);
      }
      // A maximised window's frame is not its own, even before the window
      // manager has told of the state (its size and frame may come first).
      if (isMinimized() || maximised) break;
      QMargins m = frame();
      // No frame at all is a passing state (unmapped, minimised), not a new one.
      if (m.isNull()) break;
      // Coming back from maximised, only the unmaximised frame counts.
      if (restoring_) {
        if (m.top() + m.bottom() != normalFrame_) break;
        restoring_ = false;
      }
      if (m.top() + m.bottom() == frameUsed_) break;
      // The frame arrived or changed: the outer height, and the placing we
      // did just before, were computed without it. Later frame changes only
      // fix the height and leave the window where the user has it.
      applyOuterHeight();
      switch (form_.placementAfterFrameChange()) {
        case chapterview::Placement::Centred:
          centreOnScreen();
          break;
        case chapterview::Placement::Vertical:
          centreVertically();
          break;
        case chapterview::Placement::None:
          break;
      }
      form_.placementAfterFrameChange();  // once: later changes leave the window where it is
      break;
    }
    default:
      break;
  }
  return handled;
}

// The player's keys wherever the focus is in the window; the lists keep
// their arrows (Up and Down pick), the rest of what they take stays theirs.
bool PlayerWindow::playerKeyFromWindow(QKeyEvent* k) {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (k->key() == Qt::Key_R) return watcher_->takeOffer();
  return wmp->hostKey(k);
}

}  // namespace chapterview
