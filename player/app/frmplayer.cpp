#include "frmplayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <cmath>
#include <filesystem>

#include "dialogs.h"
#include "mediastrip.h"
#include "playergeometry.h"
#include "programfolder.h"
#include "textqt.h"

using namespace chapterview;

namespace {

const QString kCaption = QStringLiteral("Tellmar Trainer V1.x");
const QString kAboutTitle = QStringLiteral("Tellmar Trainer V2.x");
const QString kProgramTitle = QStringLiteral("TellmarTrainer V2.x");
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
QString shownText(const Outcome<std::string>& text) {
  QString s = codepage::textFileToQString(text.value, text.cut, 16384);
  if (text.cut)
    s += QStringLiteral("\n\n[The text goes on; only its first %1 MiB is shown.]").arg(shownTextLimit >> 20);
  return s;
}

QString shownName(const std::string& native) {
  return QFile::decodeName(QByteArray::fromStdString(native));
}

std::string nativeOf(const QVariant& data) {
  return data.toByteArray().toStdString();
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

frmPlayer::frmPlayer(const QString& programFolder, QWidget* parent)
    : frmPlayer(QFile::encodeName(programFolder), parent) {}

QByteArray frmPlayer::programFolder() {
  return QByteArray::fromStdString(programfolder::path().native());
}

frmPlayer::frmPlayer(const QByteArray& programFolder, QWidget* parent)
    : QMainWindow(parent), catalogue_(programFolder.toStdString()) {
  setObjectName(QStringLiteral("frmPlayer"));
  setWindowTitle(kCaption);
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
  cboChapter->setGeometry(formRect(1800, 240, 6135, 315));
  cboChapter->setEditable(false);
  cboChapter->setInsertPolicy(QComboBox::InsertAtBottom);
  // activated, not currentIndexChanged: picking the same chapter again counts.
  connect(cboChapter, &QComboBox::activated, this, &frmPlayer::chapterChoice);

  lstMedia = new QListWidget(Picture1);
  lstMedia->setObjectName(QStringLiteral("lstMedia"));
  lstMedia->setGeometry(formRect(1800, 720, 6135, 1230));
  lstMedia->setSelectionMode(QAbstractItemView::SingleSelection);
  lstMedia->setSortingEnabled(false);
  // Every entry is one line of text; with one row height the list need not
  // measure each of a large chapter's thousands of names.
  lstMedia->setUniformItemSizes(true);
  // Every change of the selection, by mouse or arrow key, plays the entry.
  connect(lstMedia, &QListWidget::itemSelectionChanged, this, &frmPlayer::mediaChoice);
  lstMedia->installEventFilter(this);

  Frame1 = new QGroupBox(QStringLiteral("Description"), Picture1);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(formRect(240, 2040, 7695, 2055));
  darkBackground(Frame1);
  whiteCaption(Frame1);

  txtDescription = new QPlainTextEdit(Frame1);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setGeometry(formRect(120, 240, 7455, 1695));
  txtDescription->setFont(formFont(false));
  txtDescription->setPalette(ownPalette(txtDescription));
  txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  // Made before the player so that the player lies over it.
  Shape1 = new RectangleShape(Picture1);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(formRect(240, 4320, 7710, 4455));

  wmp = new MediaStrip(MediaStrip::Layout::VideoAbove, Picture1);
  wmp->setObjectName(QStringLiteral("wmp"));
  wmp->setGeometry(formRect(240, 4320, 7695, 4455));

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
  connect(mnuAbout, &QAction::triggered, this, &frmPlayer::about);
  connect(mnuManual, &QAction::triggered, this, [this] { openDocument("PlayerManual.pdf"); });
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);

  // The design size: its client area below the menu bar.
  resize(toPixels(designClientWidth), bar->sizeHint().height() + toPixels(designClientHeight));
}

frmPlayer::~frmPlayer() {
  if (heldFile_ >= 0) ::close(heldFile_);
}

void frmPlayer::start() {
  centreOnScreen();  // a start-up failure box centres on the window
  load();
  centreOnScreen();
  show();
}

void frmPlayer::load() {
  // Any failure skips the remaining steps; what was added so far stays.
  auto failed = [this](const std::string& why) {
    dialogs::messageBox(this, kProgramTitle, QString::fromStdString(why), dialogs::Icon::None);
  };
  auto chapters = catalogue_.listChapters();
  for (const std::string& name : chapters.value)
    cboChapter->addItem(shownName(name), QByteArray::fromStdString(name));
  cboChapter->setCurrentIndex(-1);  // a combo box selects its first entry by itself
  if (!chapters.ok()) return failed(chapters.failure);

  auto readMe = catalogue_.readMeText();
  if (!readMe.ok()) return failed(readMe.failure);
  txtDescription->setPlainText(shownText(readMe));

  setOuterHeight(collapsedHeight);
}

void frmPlayer::chapterChoice() {
  std::string chapter = nativeOf(cboChapter->currentData());
  lstMedia->clear();
  auto media = catalogue_.listMediaFiles(chapter);
  for (const std::string& name : media.value) {
    // Complete before it goes in, so the list lays it out once.
    auto* item = new QListWidgetItem(shownName(name));
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    lstMedia->addItem(item);
  }
  lstMedia->setCurrentItem(nullptr);
  // A chapter folder that went away after the start: an empty list, and the
  // reason where the student is reading anyway.
  if (!media.ok()) txtDescription->setPlainText(QString::fromStdString(media.failure));
  placement_ = Placement::None;  // top and left stay where they are
  setOuterHeight(collapsedHeight);
}

void frmPlayer::mediaChoice() {
  if (cboChapter->currentIndex() < 0) return;
  const QList<QListWidgetItem*> selected = lstMedia->selectedItems();
  if (selected.isEmpty()) return;
  std::string chapter = nativeOf(cboChapter->currentData());
  std::string name = nativeOf(selected.first()->data(Qt::UserRole));

  auto desc = catalogue_.descriptionText(chapter, name);
  txtDescription->setPlainText(desc.ok() ? shownText(desc) : QString::fromStdString(desc.failure));

  std::string path = catalogue_.mediaPath(chapter, name);
  QByteArray bytes = QByteArray::fromStdString(path);
  QString url = QFile::decodeName(bytes);
  int previous = heldFile_;
  heldFile_ = -1;
  if (QFile::encodeName(url) != bytes) {
    // Qt cannot spell this name, so hand the player the file itself: an
    // open descriptor is reachable under a name that is plain text.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      heldFile_ = fd;
      url = QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
  }
  wmp->setURL(url);
  wmp->play();
  if (previous >= 0) ::close(previous);

  setOuterHeight(expandedHeight);
  centreVertically();
}

void frmPlayer::openDocument(const char* fileName) {
  std::string path = catalogue_.programFolder();
  if (path.empty() || path.back() != '/') path += '/';
  path += fileName;
  // Checked first so that a missing document raises no desktop error.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  QByteArray bytes = QByteArray::fromStdString(path);
  QString text = QFile::decodeName(bytes);
  // A path Qt cannot spell goes as percent-encoded bytes, which a viewer
  // turns back into the same bytes.
  QDesktopServices::openUrl(QFile::encodeName(text) == bytes
                                ? QUrl::fromLocalFile(text)
                                : QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
}

void frmPlayer::about() {
  dialogs::messageBox(this, kAboutTitle, kLegalNotice, dialogs::Icon::Information);
}

QMargins frmPlayer::frame() const {
  QWindow* w = windowHandle();
  return w ? w->frameMargins() : QMargins();
}

void frmPlayer::setOuterHeight(int formUnits) {
  outerHeight_ = formUnits;
  applyOuterHeight();
}

void frmPlayer::applyOuterHeight() {
  QMargins m = frame();
  frameUsed_ = m.top() + m.bottom();
  resize(width(), clientHeightFor(*outerHeight_, frameUsed_));
}

void frmPlayer::centreOnScreen() {
  placement_ = Placement::Centred;
  if (!screen()) return;  // no screen attached: nothing to centre on
  QRect s = screen()->geometry();
  QRect f = frameGeometry();
  move(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height()) / 2);
}

// The screen's full height, taskbar included, against the outer height as
// it stands now; the left edge stays where the user put it.
void frmPlayer::centreVertically() {
  placement_ = Placement::Vertical;
  if (!screen()) return;
  const float screenHeight = static_cast<float>(screen()->geometry().height() * formUnitsPerPixel);
  const float windowHeight = static_cast<float>(frameGeometry().height() * formUnitsPerPixel);
  const float top = centredTop(screenHeight, windowHeight);
  lastTop_ = top;
  move(x(), screen()->geometry().y() + static_cast<int>(std::lround(top / formUnitsPerPixel)));
}

// With nothing selected, the first arrow key selects the entry under the
// cursor (the first one) rather than stepping past it: the list view puts
// its cursor on the first entry, unselected, when it gets the focus.
bool frmPlayer::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lstMedia && e->type() == QEvent::KeyPress && lstMedia->count() > 0 &&
      lstMedia->selectedItems().isEmpty()) {
    int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      QListWidgetItem* item = lstMedia->currentItem() ? lstMedia->currentItem() : lstMedia->item(0);
      lstMedia->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

bool frmPlayer::event(QEvent* e) {
  bool handled = QMainWindow::event(e);
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange: {
      if (!outerHeight_ || isMinimized()) break;
      QMargins m = frame();
      // No frame at all is a passing state (unmapped, minimised), not a new one.
      if (m.top() + m.bottom() == frameUsed_ || m.isNull()) break;
      // The frame arrived or changed: the outer height, and the placing we
      // did just before, were computed without it. Later frame changes only
      // fix the height and leave the window where the user has it.
      applyOuterHeight();
      if (placement_ == Placement::Centred) centreOnScreen();
      if (placement_ == Placement::Vertical) centreVertically();
      placement_ = Placement::None;
      break;
    }
    default:
      break;
  }
  return handled;
}
