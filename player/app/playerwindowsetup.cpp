// The window's controls, colours and menus, laid out in form units as the
// form expects them.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <utility>

#include "medialistmodel.h"
#include "mediastrip.h"
#include "playergeometry.h"
#include "playerwindow.h"

namespace chapterview {

namespace {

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
    const std::string* chapter = form_.pickedChapter();
    return chapter && watcher_ && watcher_->mayHaveWatched(*chapter) && watcher_->isWatched(*chapter, name);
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

}  // namespace chapterview
