// The drill window: start-up, the history and progress views, and syncing widgets to the form.
#include "keyloftwindow.h"

#include <algorithm>

#include <QAccessible>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include "boardwidget.h"
#include "codepageqt.h"
#include "controls.h"
#include "dialogs.h"
#include "drillaccessible.h"
#include "drilloptions.h"
#include "files/journal.h"
#include "inputbox.h"
#include "keyboardview.h"
#include "keyrepeat.h"
#include "mediastrip.h"
#include "paths.h"
#include "progressview.h"
#include "windowcaption.h"
#include "windowframe.h"

namespace keyloft {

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

void KeyloftWindow::keepHistory(const std::filesystem::path& file) {
  form_->history = nullptr;
  history_.reset();
  if (file.empty()) return;
  history_ = std::make_unique<HistoryService>(files::fromPath(file));
  form_->history = history_.get();
}

void KeyloftWindow::keepRunAtAbruptEnd() {
  form_->formUnload();
  // The service waits for its pending lines as it goes.
  form_->history = nullptr;
  history_.reset();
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
  std::string problem;
  progressView_ = makeProgressView(this, codepage::toQString(form_->caption), &problem);
  if (!progressView_) {
    dialogs::messageBox(
        this, QString::fromLatin1(frmKeyloft::programTitle),
        QStringLiteral("Keyloft cannot show your progress: its chart is missing or damaged.\n%1")
            .arg(QString::fromLocal8Bit(problem)),
        dialogs::Icon::Stop);
    return;
  }
  progress_ = progressView_->dialog();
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
          if (progress_ && history_) progressView_->showProgress(*shared, history_->writeProblem());
        },
        Qt::QueuedConnection);
  });
}

namespace {

constexpr char keyboardOption[] = "keyboard";

}  // namespace

void KeyloftWindow::keepOptions(const std::string& file) {
  options_.reset();
  if (!file.empty()) options_ = std::make_unique<files::Journal>(file, "the options file");
}

void KeyloftWindow::showKeyboard(bool open) {
  if (!open) {
    if (keyboard_) keyboard_->close();  // keyboardClosed() remembers it
    mnuKeyboard_->setChecked(false);
    return;
  }
  openKeyboard(true);
}

void KeyloftWindow::reopenKeyboard() {
  if (!options_) return;
  // Read on the journal's thread; the answer comes back through the event
  // loop, and only while the window (and so the journal) lives.
  options_->post([this](files::Journal::Worker& worker) {
    const std::optional<bool> open = readOption(worker.path(), keyboardOption);
    if (!open || !*open) return;
    worker.report([this] {
      QMetaObject::invokeMethod(
          this, [this] { openKeyboard(false); }, Qt::QueuedConnection);
    });
  });
}

void KeyloftWindow::openKeyboard(bool remember) {
  if (closing_) return;
  mnuKeyboard_->setChecked(true);
  if (keyboard_) return;
  std::string problem;
  keyboardView_ = makeKeyboardView(this, &problem);
  if (!keyboardView_) {
    mnuKeyboard_->setChecked(false);
    dialogs::messageBox(
        this, QString::fromLatin1(frmKeyloft::programTitle),
        QStringLiteral("Keyloft cannot show the keyboard: its module is missing or damaged.\n%1")
            .arg(QString::fromLocal8Bit(problem)),
        dialogs::Icon::Stop);
    return;
  }
  keyboard_ = keyboardView_->window();
  keyboard_->setAttribute(Qt::WA_DeleteOnClose);
  keyboard_->installEventFilter(this);
  keyboardView_->showNext(momentOf(*form_).expected);
  keyboard_->show();
  if (remember) rememberKeyboard(true);
}

void KeyloftWindow::keyboardClosed() {
  keyboard_->removeEventFilter(this);
  keyboard_ = nullptr;
  keyboardView_ = nullptr;
  mnuKeyboard_->setChecked(false);
  rememberKeyboard(false);
}

void KeyloftWindow::rememberKeyboard(bool open) {
  // Written on the journal's thread: a slow or stuck disc never holds the drill.
  if (options_) options_->append(optionLine(keyboardOption, open));
}

void KeyloftWindow::tellJudgement() {
  const std::optional<Judgement> j = std::exchange(judged_, std::nullopt);
  if (j && !j->right && keyboardView_) keyboardView_->flashWrong(j->typed);
  if (keyboardView_) keyboardView_->showNext(momentOf(*form_).expected);
  if (!QAccessible::isActive()) return;
  for (BoardWidget* b : {lblMessage0_, lblFromCoach7_, lblFromStudent8_, lblMessage1_}) announceBoard(*b);
  if (!j) return;
  // The input box has the focus, so a screen reader tells of it: the
  // verdict on the key and the guide for the next one.
  QString said = QString::fromStdString(spokenJudgement(*j));
  const QString guide = boardText(*lblMessage0_).trimmed();
  if (!guide.isEmpty()) said += QStringLiteral(". ") + guide;
  // Told for every key, even when it reads as the last one did.
  const bool same = said == textBox2_->accessibleDescription();
  textBox2_->setAccessibleDescription(said);
  if (same) {
    QAccessibleEvent event(textBox2_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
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
  handle([&](frmKeyloft& f) { loaded = f.load(files::fromPath(programFolder)); });
  if (!loaded) return platform_.endRequested() ? platform_.exitCode() : 1;
  reopenKeyboard();

  // Centred on the screen at the first show, frame included where the
  // platform already knows it; a window manager's frame is known only once
  // it has framed the window, and the window is centred again then.
  layout()->activate();  // the fixed size, before it is measured
  winId();
  centre();
  centring_ = true;
  show();
  for (int ms : {100, 250, 500, 1000, 2000, 3000, 5000})
    QTimer::singleShot(ms, this, [this] { centreOnceFramed(true); });
  QTimer::singleShot(5001, this, [this] { centring_ = false; });
  // Shown by the student's own start, the window comes up active, as it does on Windows.
  activateWindow();
  return std::nullopt;
}

// Where the window goes to be centred on its screen with `frame` around it,
// the frame as the window system has it now: Qt's own figure may not have
// heard of a frame the window manager has already put around it. A window
// larger than its screen (a large scale factor on a small screen) starts at
// the top left, where its menu and close box can be reached, rather than
// hang off both edges.
QRect KeyloftWindow::centredGeometry(const QMargins& frame) const {
  const QRect avail = screen()->availableGeometry();
  const QSize outer = size().grownBy(frame);
  const QPoint corner(avail.left() + std::max(0, (avail.width() - outer.width()) / 2),
                      avail.top() + std::max(0, (avail.height() - outer.height()) / 2));
  return QRect(corner + QPoint(frame.left(), frame.top()), size());
}

void KeyloftWindow::centre() {
  if (!screen()) return;
  asked_ = centredGeometry(windowframe::of(*this));
  setGeometry(asked_);
}

// Once shown: centred again until the window manager has framed the window
// and it stands where it belongs; a busy window manager may place it
// before or while it frames it. A frame that comes alone may bring the
// window no event, so it is also looked for a few times; after the last
// look the student's own moves are left alone whatever happened.
void KeyloftWindow::centreOnceFramed(bool askAgain) {
  if (!centring_ || !screen()) return;
  const QMargins frame = windowframe::of(*this);
  const QRect wanted = centredGeometry(frame);
  if (!frame.isNull() && geometry() == wanted) {
    centring_ = false;
    return;
  }
  // What was asked for and is still on its way is not asked for again, but
  // at a look of the timer's.
  if (wanted == asked_ && !askAgain) return;
  if (++centrings_ > kMostCentrings) {
    centring_ = false;
    return;
  }
  asked_ = wanted;
  setGeometry(wanted);
}

void KeyloftWindow::sync() {
  const frmKeyloft& f = *form_;
  if (f.caption != shownCaption_) {
    shownCaption_ = f.caption;
    windowcaption::set(*this, codepage::toQString(f.caption));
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
  tellJudgement();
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

}  // namespace keyloft
