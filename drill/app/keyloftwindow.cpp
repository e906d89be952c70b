#include "keyloftwindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "boardwidget.h"
#include "codepageqt.h"
#include "controls.h"
#include "dialogs.h"
#include "inputorder.h"
#include "keymap.h"
#include "keyrepeat.h"
#include "mediastrip.h"
#include "progresswindow.h"
#include "qtcolour.h"
#include "virtualkeys.h"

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

}  // namespace

KeyloftWindow::KeyloftWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint),
      form_(std::make_unique<frmKeyloft>(platform_)) {
  setWindowIcon(QIcon(windowPicture()));
  keyrepeat::makeDetectable();
  buildControls();
  buildMenus();
  platform_.attach(this, textBox2_, mp_);
  sync();
}

KeyloftWindow::~KeyloftWindow() {
  // The board widgets listen to the form's boards: they go first. The input
  // box loses the focus as it goes, which is no event of the drill.
  closing_ = true;
  delete client_;
}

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

  picProgress_ = new ProgressFrame(client_);
  picProgress_->setObjectName(QStringLiteral("picProgress"));
  picProgress_->setGeometry(168, 136, frmKeyloft::picProgressWidth, 17);
  picProgress_->setPalette(buttonFace());

  cmdPause_ = new GraphicalButton(toQColor(colours::lightBlue), pausePicture(), client_);
  cmdPause_->setObjectName(QStringLiteral("cmdPause"));
  cmdPause_->setGeometry(12, 155, 65, 33);
  cmdPause_->setFont(cellFont({"Arial", 8.25, true}));
  cmdPause_->setToolTip(QStringLiteral("Time Out The Stop Watch"));
  connect(cmdPause_, &QPushButton::clicked, this,
          [this] { handle([](frmKeyloft& f) { f.cmdPauseClick(); }); });

  textBox2_ = new QLineEdit(client_);
  textBox2_->setObjectName(QStringLiteral("textBox2"));
  // A text box in the system's window colours, black on white. The last
  // character stays selected so the next replaces it; the selection is not
  // shown, as nothing in the box is meant to be read.
  setColours(textBox2_, Qt::white, Qt::black);
  {
    QPalette pal = textBox2_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Highlight, Qt::white);
      pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    textBox2_->setPalette(pal);
  }
  textBox2_->installEventFilter(this);
  cmdPause_->installEventFilter(this);

  mp_ = new MediaStrip(MediaStrip::Layout::ControlsOnly, client_);
  mp_->setObjectName(QStringLiteral("MP"));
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
  connect(image1_, &PictureButton::clicked, this, [this] { handle([](frmKeyloft& f) { f.image1Click(); }); });

  lblTime_ = new QLabel(client_);
  lblTime_->setObjectName(QStringLiteral("lblTime"));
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
  QAction* forget = help->addAction(QStringLiteral("Forget my progress"));
  forget->setObjectName(QStringLiteral("mnuForgetProgress"));
  connect(forget, &QAction::triggered, this, &KeyloftWindow::forgetProgress);
}

void KeyloftWindow::keepHistory(const std::filesystem::path& file) {
  form_->history = nullptr;
  history_.reset();
  if (file.empty()) return;
  history_ = std::make_unique<HistoryService>(file);
  form_->history = history_.get();
}

void KeyloftWindow::showProgress() {
  if (!history_) {
    dialogs::messageBox(
        this, QString::fromLatin1(frmKeyloft::programTitle),
        QStringLiteral("Keyloft keeps no progress here: there is no home folder to keep it in."),
        dialogs::Icon::Information);
    return;
  }
  if (progress_) {
    progress_->raise();
    progress_->activateWindow();
    return;
  }
  progress_ = new ProgressWindow(this, codepage::toQString(form_->caption));
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  progress_->setWindowModality(Qt::WindowModal);
  // Centred on the screen at its full size, not hung from the drill window
  // where its lower half would leave the screen.
  progress_->adjustSize();
  if (QScreen* s = screen()) {
    const QRect avail = s->availableGeometry();
    progress_->move(avail.left() + (avail.width() - progress_->width()) / 2,
                    avail.top() + std::max(0, (avail.height() - progress_->height()) / 2));
  }
  progress_->show();
  // Read on the history's thread; the answer comes back through the event loop.
  history_->readLesson(form_->lessonFolder, [this](LessonProgress p) {
    auto shared = std::make_shared<LessonProgress>(std::move(p));
    QMetaObject::invokeMethod(
        this,
        [this, shared] {
          if (progress_ && history_) progress_->showProgress(*shared, history_->writeProblem());
        },
        Qt::QueuedConnection);
  });
}

void KeyloftWindow::forgetProgress() {
  const QString title = QString::fromLatin1(frmKeyloft::programTitle);
  if (!history_) {
    dialogs::messageBox(this, title,
                        QStringLiteral("Keyloft keeps no progress here: there is nothing to forget."),
                        dialogs::Icon::Information);
    return;
  }
  const QString question =
      QStringLiteral(
          "Forget every run of the lesson \"%1\"?\nThe speed, accuracy and missed keys of those runs "
          "cannot be brought back.")
          .arg(codepage::toQString(form_->caption));
  if (!dialogs::question(this, title, question)) return;
  history_->forgetLesson(form_->lessonFolder, [this, title](ForgetOutcome o) {
    QMetaObject::invokeMethod(
        this,
        [this, title, o] {
          if (o.problem) {
            dialogs::messageBox(
                this, title,
                QStringLiteral("Nothing was forgotten. %1").arg(QString::fromStdString(*o.problem)),
                dialogs::Icon::Stop);
          } else {
            dialogs::messageBox(
                this, title,
                o.removed == 0   ? QStringLiteral("There were no runs of this lesson to forget.")
                : o.removed == 1 ? QStringLiteral("One run of this lesson was forgotten.")
                                 : QStringLiteral("%1 runs of this lesson were forgotten.").arg(o.removed),
                dialogs::Icon::Information);
          }
        },
        Qt::QueuedConnection);
  });
}

std::optional<int> KeyloftWindow::startUp(const std::filesystem::path& programFolder) {
  handle([](frmKeyloft& f) { f.create(); });
  bool loaded = false;
  handle([&](frmKeyloft& f) { loaded = f.load(programFolder); });
  if (!loaded) return platform_.endRequested() ? platform_.exitCode() : 1;

  // Centred on the screen at the first show, frame included where the
  // platform already knows it; a window manager's frame is known only once
  // it has framed the window, and the window is centred again then.
  layout()->activate();  // the fixed size, before it is measured
  winId();
  centre();
  centring_ = true;
  show();
  // Shown by the student's own start, the window comes up active, as it does on Windows.
  activateWindow();
  return std::nullopt;
}

void KeyloftWindow::centre() {
  QScreen* s = screen();
  if (!s) return;
  const QRect avail = s->availableGeometry();
  centredFrame_ = frameGeometry().size();
  // A window larger than its screen (a large scale factor on a small
  // screen) starts at the top left, where its menu and close box can be
  // reached, rather than hang off both edges.
  move(avail.left() + std::max(0, (avail.width() - centredFrame_.width()) / 2),
       avail.top() + std::max(0, (avail.height() - centredFrame_.height()) / 2));
}

void KeyloftWindow::sync() {
  const frmKeyloft& f = *form_;
  if (f.caption != shownCaption_) {
    shownCaption_ = f.caption;
    setWindowTitle(codepage::toQString(f.caption));
  }
  if (f.lblTimeCaption != shownTime_) {
    shownTime_ = f.lblTimeCaption;
    lblTime_->setText(codepage::toQString(f.lblTimeCaption));
  }
  if (!(f.textBox2 == shownInputBox_)) {
    shownInputBox_ = f.textBox2;
    textBox2_->setGeometry(f.textBox2.left, f.textBox2.top, f.textBox2.width, f.textBox2.height);
  }
  picProgress_->setStripWidth(f.lblProgressWidth);
  syncTimer(*timer1_, f.Timer1);
  syncTimer(*timer2_, f.Timer2);
  syncTimer(*timer3_, f.Timer3);
}

void KeyloftWindow::syncTimer(QTimer& timer, const TimerModel& model) {
  // QTimer::start restarts a running timer; the form's timers keep their ticks.
  if (model.running && !timer.isActive())
    timer.start(model.intervalMs);
  else if (!model.running && timer.isActive())
    timer.stop();
}

bool KeyloftWindow::inputBoxKey(QKeyEvent* key, bool fromInputBox) {
  const int vk = vkeys::virtualKey(key->key(), key->modifiers());
  const int mask = vkeys::shiftMask(key->modifiers());
  if (key->type() == QEvent::KeyPress) {
    handle([&](frmKeyloft& f) {
      f.keyDown(vk, mask);
      if (fromInputBox)
        for (int code : typedCodes(*key)) f.keyPress(code);
    });
    // The box gets the character, but nothing reads what it holds: it keeps
    // only the last one, so a long lesson does not lay out ever more text.
    if (fromInputBox && !key->text().isEmpty()) textBox2_->selectAll();
    // Tab stays in the input box instead of moving the focus on.
    return fromInputBox && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
  }
  // The release half of an X11 auto-repeat: Windows has none, and it would
  // end the repeat guard between the repeats.
  if (key->isAutoRepeat()) return false;
  handle([&](frmKeyloft& f) {
    f.keyUp(vk, mask);
    if (fromInputBox) f.textBox2KeyUp(vk, mask);
  });
  return false;
}

void KeyloftWindow::inputBoxCommit(const QInputMethodEvent& event) {
  const std::vector<int> codes = committedCodes(event.commitString());
  if (codes.empty()) return;
  // Keys read before the composition's last key are judged first.
  inputorder::deliverQueued();
  if (closing_) return;
  // The keys that composed it never reached the box, so their key-down did
  // not either: the last key the form saw may still block. On Windows the
  // character's own key-down comes first and clears that; so it does here,
  // as a key of no code of its own.
  const int mask = vkeys::shiftMask(QGuiApplication::keyboardModifiers());
  handle([&](frmKeyloft& f) {
    f.keyDown(0, mask);
    for (int code : codes) f.keyPress(code);
  });
  // The box takes the text in place of the last character, as for keys.
  textBox2_->selectAll();
}

bool KeyloftWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool fromInputBox = watched == textBox2_;
  if (fromInputBox || watched == cmdPause_) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return inputBoxKey(static_cast<QKeyEvent*>(event), fromInputBox);
      case QEvent::InputMethod:
        if (fromInputBox) inputBoxCommit(*static_cast<QInputMethodEvent*>(event));
        break;
      case QEvent::FocusOut: {
        // Opening a menu leaves the focus where it is, as the window system does.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (fromInputBox && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
          handle([](frmKeyloft& f) { f.textBox2LostFocus(); });
        break;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void KeyloftWindow::closeEvent(QCloseEvent* event) {
  handle([](frmKeyloft& f) { f.formUnload(); });
  QMainWindow::closeEvent(event);
}

bool KeyloftWindow::event(QEvent* event) {
  const bool result = QMainWindow::event(event);
  if (centring_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::UpdateRequest:
      case QEvent::WindowActivate:
        // The frame came: centred with it, once. The student's own moves
        // keep the frame's size and are left alone.
        if (frameGeometry().size() != centredFrame_) centre();
        if (frameGeometry() != geometry()) centring_ = false;
        break;
      default:
        break;
    }
  }
  if (event->type() == QEvent::WindowActivate) handle([](frmKeyloft& f) { f.activate(); });
  return result;
}

}  // namespace keyloft
