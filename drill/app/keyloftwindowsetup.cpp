// The drill window's controls, colours and menus, laid out as the form expects them.
#include "keyloftwindow.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include "boardwidget.h"
#include "controls.h"
#include "drillaccessible.h"
#include "inputbox.h"
#include "mediastrip.h"
#include "qtcolour.h"

namespace keyloft {

namespace {

constexpr int clientWidth = 989, clientHeight = 184;

// The client area paints its own back colour, so the controls on it keep
// their default palette instead of inheriting a black one.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;
  QColor back;

 protected:
  void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), back); }
};

// Each colour a control is given is set with the text colour that goes on
// it, in every state, so no desktop palette (a dark theme) shows through:
// light text on the pink stopwatch, say.
void setColours(QWidget* w, const QColor& back, const QColor& text) {
  QPalette pal = w->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
      pal.setColor(group, role, back);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      pal.setColor(group, role, text);
  }
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// A picture frame's default colours: the system's button face, as Windows
// has it by default, with its light and dark edge colours.
QPalette buttonFace() {
  QPalette pal(QColor(240, 240, 240));
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      pal.setColor(group, role, Qt::black);
  return pal;
}

// A lone Alt gives the keys to the menu bar with its first title current,
// and Windows highlights that title. Fusion marks a title only while its
// menu is open, so the student would see nothing of where the keys went.
class MenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && item->state.testFlag(State_Selected) && widget &&
        widget->hasFocus()) {
      QStyleOptionMenuItem held = *item;
      held.state |= State_Sunken;
      QProxyStyle::drawControl(element, &held, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void KeyloftWindow::buildControls() {
  auto* client = new ClientArea(this);
  // The back colour is the system colour for inactive caption text, black by default.
  client->back = Qt::black;
  client->setAttribute(Qt::WA_OpaquePaintEvent);
  client_ = client;
  client_->setObjectName(QStringLiteral("client"));
  client_->setFixedSize(clientWidth, clientHeight);
  setCentralWidget(client_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  auto board = [this](Board& b, const char* name) {
    auto* w = new BoardWidget(b, client_);
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  lblMessage0_ = board(form_->lblMessage0, "lblMessage0");
  lblFromCoach7_ = board(form_->lblFromCoach7, "lblFromCoach7");
  lblFromStudent8_ = board(form_->lblFromStudent8, "lblFromStudent8");
  lblMessage1_ = board(form_->lblMessage1, "lblMessage1");
  // What a screen reader calls the painted boards, whose text it reads
  // through their accessible objects (drillaccessible.h).
  installDrillAccessibility();
  lblMessage0_->setAccessibleName(QStringLiteral("Guide board"));
  lblMessage0_->setAccessibleDescription(QStringLiteral("The finger to use for the next key, and messages"));
  lblFromCoach7_->setAccessibleName(QStringLiteral("Lesson row"));
  lblFromCoach7_->setAccessibleDescription(QStringLiteral("The row to type"));
  lblFromStudent8_->setAccessibleName(QStringLiteral("Typed row"));
  lblFromStudent8_->setAccessibleDescription(QStringLiteral("What you typed of the row"));
  lblMessage1_->setAccessibleName(QStringLiteral("Status board"));
  lblMessage1_->setAccessibleDescription(QStringLiteral("The score"));

  picProgress_ = new ProgressFrame(client_);
  picProgress_->setObjectName(QStringLiteral("picProgress"));
  picProgress_->setGeometry(168, 136, frmKeyloft::picProgressWidth, 17);
  picProgress_->setPalette(buttonFace());

  cmdPause_ = new GraphicalButton(toQColor(colours::lightBlue), pausePicture(), client_);
  cmdPause_->setObjectName(QStringLiteral("cmdPause"));
  cmdPause_->setGeometry(12, 155, 65, 33);
  cmdPause_->setFont(cellFont({"Arial", 8.25, true}));
  cmdPause_->setToolTip(QStringLiteral("Time Out The Stop Watch"));
  cmdPause_->setAccessibleName(QStringLiteral("Pause"));
  cmdPause_->setAccessibleDescription(QStringLiteral("Time Out The Stop Watch"));
  connect(cmdPause_, &QPushButton::clicked, this,
          [this] { handle([](frmKeyloft& f) { f.cmdPauseClick(); }); });

  textBox2_ = new InputBox(client_);
  textBox2_->setObjectName(QStringLiteral("textBox2"));
  // A text box in the system's window colours, black on white. The last
  // character is selected so the next replaces it; a highlight of white
  // keeps the selection out of sight, as nothing in the box is meant to be read.
  setColours(textBox2_, Qt::white, Qt::black);
  {
    QPalette pal = textBox2_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Highlight, Qt::white);
      pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    textBox2_->setPalette(pal);
  }
  textBox2_->setAccessibleName(QStringLiteral("Input box"));
  textBox2_->installEventFilter(this);
  cmdPause_->installEventFilter(this);

  mp_ = new MediaStrip(MediaStrip::Layout::ControlsOnly, client_);
  mp_->setObjectName(QStringLiteral("MP"));
  mp_->setAccessibleName(QStringLiteral("Music player"));
  mp_->setGeometry(744, 136, 241, 46);
  // The music button covers the strip's last 33 units; its controls stop short of it.
  mp_->setTrailingSpace(985 - 952);
  auto notified = [this] { handle([](frmKeyloft& f) { f.mpNotification(); }); };
  connect(mp_, &MediaStrip::playStateChanged, this, notified);
  connect(mp_, &MediaStrip::statusChanged, this, notified);
  connect(mp_, &MediaStrip::positionChanged, this, notified);
  connect(mp_, &MediaStrip::keyDown, this, notified);

  // Over the right end of the player strip, so made after it.
  image1_ = new PictureButton(musicPicture(), client_);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(952, 156, 32, 24);
  image1_->setToolTip(QStringLiteral("Open Music"));
  image1_->setAccessibleName(QStringLiteral("Music"));
  image1_->setAccessibleDescription(QStringLiteral("Open Music"));
  connect(image1_, &PictureButton::clicked, this, [this] { handle([](frmKeyloft& f) { f.image1Click(); }); });

  lblTime_ = new QLabel(client_);
  lblTime_->setObjectName(QStringLiteral("lblTime"));
  lblTime_->setAccessibleName(QStringLiteral("Stopwatch"));
  lblTime_->setGeometry(3, 136, 89, 17);
  setColours(lblTime_, toQColor(colours::lightPink), Qt::black);
  lblTime_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblTime_->setFont(cellFont({"MS Sans Serif", 9.75, true}));

  // Labels take no focus: the input box comes first, then the button, then the player.
  setTabOrder(textBox2_, cmdPause_);
  setTabOrder(cmdPause_, mp_);

  auto timer = [this](const char* name, void (frmKeyloft::*tick)()) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    connect(t, &QTimer::timeout, this, [this, tick] { handle([tick](frmKeyloft& f) { (f.*tick)(); }); });
    return t;
  };
  timer1_ = timer("Timer1", &frmKeyloft::timer1Tick);
  timer2_ = timer("Timer2", &frmKeyloft::timer2Tick);
  timer3_ = timer("Timer3", &frmKeyloft::timer3Tick);
}

void KeyloftWindow::buildMenus() {
  auto* style = new MenuBarStyle;
  style->setParent(menuBar());
  menuBar()->setStyle(style);
  QMenu* quit = menuBar()->addMenu(QStringLiteral("Quit"));
  quit->setObjectName(QStringLiteral("mnuQuit"));
  QAction* exitNow = quit->addAction(QStringLiteral("Exit Now!"));
  exitNow->setObjectName(QStringLiteral("mnuExitNow"));
  connect(exitNow, &QAction::triggered, this, [this] { handle([](frmKeyloft& f) { f.exitNow(); }); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  QAction* about = help->addAction(QStringLiteral("About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  connect(about, &QAction::triggered, this, [this] { handle([](frmKeyloft& f) { f.about(); }); });
  QAction* report = help->addAction(QStringLiteral("Lesson Report"));
  report->setObjectName(QStringLiteral("mnuLessonReport"));
  connect(report, &QAction::triggered, this,
          [this] { handle([](frmKeyloft& f) { f.mnuLessonReportClick(); }); });
  QAction* progress = help->addAction(QStringLiteral("Progress"));
  progress->setObjectName(QStringLiteral("mnuProgress"));
  connect(progress, &QAction::triggered, this, &KeyloftWindow::showProgress);
  mnuKeyboard_ = help->addAction(QStringLiteral("Keyboard"));
  mnuKeyboard_->setObjectName(QStringLiteral("mnuKeyboard"));
  mnuKeyboard_->setCheckable(true);
  connect(mnuKeyboard_, &QAction::triggered, this, &KeyloftWindow::showKeyboard);
  QAction* forget = help->addAction(QStringLiteral("Forget my progress"));
  forget->setObjectName(QStringLiteral("mnuForgetProgress"));
  connect(forget, &QAction::triggered, this, &KeyloftWindow::forgetProgress);
}

}  // namespace keyloft
