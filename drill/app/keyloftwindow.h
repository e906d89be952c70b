#pragma once
// Keyloft's window: the view of the headless drill form. It owns the
// widgets, turns Qt's events into the form's handlers, carries out what the
// form asks of the platform, and after every handler reads the form's models
// back into the widgets (caption, stopwatch, progress strip, input box,
// timers); board cells repaint themselves as they change. It judges nothing.
//
// The keys: an event filter on the input box sees every key before the box
// does, gives the form the key-down (virtual key and modifier mask) and then
// a key press per typed character; the box still receives the text. A
// character composed from a dead key, Compose or an input method comes as an
// input-method commit instead, and is a key press of its own. On X11 a held
// key must repeat as presses alone, as on Windows: the window turns on the
// server's detectable auto-repeat, and still drops any release Qt marks as
// the half of a repeat.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "frmkeyloft.h"
#include "historyservice.h"
#include "keyjudgement.h"
#include "progressview.h"
#include "qtdrillplatform.h"

class QAction;
namespace files {
class Journal;
}
class QInputMethodEvent;
class QLabel;
class QPushButton;
class MediaStrip;

namespace keyloft {

class BoardWidget;
class InputBox;
class KeyboardView;
class PictureButton;
class ProgressFrame;

class KeyloftWindow : public QMainWindow {
  Q_OBJECT
 public:
  KeyloftWindow();
  ~KeyloftWindow() override;

  // The program's start-up: creation and load of the form, then the window
  // centred and shown. Returns the exit code when the program must end
  // without a window (another copy runs, or the lesson was refused).
  std::optional<int> startUp(const std::filesystem::path& programFolder);

  // Keeps the student's runs in this history file (Help > Progress shows
  // them). Without it nothing is kept: the program asks for it, tests may.
  void keepHistory(const std::filesystem::path& file);
  HistoryService* history() const { return history_.get(); }
  // The program ends without the window being closed (its display
  // connection broke): the unfinished run is kept as at a close, and the
  // history written before this returns, within its usual patience. Touches
  // no widget, since the display may be gone.
  void keepRunAtAbruptEnd();
  // Help > Progress and Help > Forget my progress. Without the progress
  // module, Progress says so in a message box and the drill goes on.
  void showProgress();
  void forgetProgress();
  QDialog* progressWindow() const { return progress_; }

  // Keeps the student's choice of Help > Keyboard in this options file
  // (drilloptions.h), and opens the keyboard at start-up when it was open
  // when last left. Without it the choice lasts the run.
  void keepOptions(const std::string& file);
  // Help > Keyboard: opened or closed by the student. Without the module it
  // says so in a message box and the drill goes on.
  void showKeyboard(bool open);
  QWidget* keyboardWindow() const { return keyboard_; }

  frmKeyloft& form() { return *form_; }
  QtDrillPlatform& platform() { return platform_; }
  QWidget* client() const { return client_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  // Runs one handler of the form, then brings the widgets up to date.
  template <class F>
  void handle(F&& handler) {
    if (closing_) return;
    handler(*form_);
    sync();
  }
  QRect centredGeometry(const QMargins& frame) const;
  void centre();
  void centreOnceFramed(bool askAgain = false);
  void sync();
  void syncTimer(QTimer& timer, const TimerModel& model);
  bool inputBoxKey(QKeyEvent* key, bool fromInputBox);
  // A key press of the form, and what came of it for the keyboard and the screen reader.
  void pressKey(frmKeyloft& f, int code);
  void tellJudgement();
  void keyboardClosed();
  void rememberKeyboard(bool open);
  void reopenKeyboard();
  void openKeyboard(bool remember);
  void inputBoxCommit(const QInputMethodEvent& event);

  QtDrillPlatform platform_;
  std::unique_ptr<frmKeyloft> form_;

  QWidget* client_ = nullptr;
  BoardWidget *lblMessage0_ = nullptr, *lblFromCoach7_ = nullptr, *lblFromStudent8_ = nullptr,
              *lblMessage1_ = nullptr;
  ProgressFrame* picProgress_ = nullptr;
  QPushButton* cmdPause_ = nullptr;
  InputBox* textBox2_ = nullptr;
  PictureButton* image1_ = nullptr;
  MediaStrip* mp_ = nullptr;
  QLabel* lblTime_ = nullptr;
  QTimer *timer1_ = nullptr, *timer2_ = nullptr, *timer3_ = nullptr;

  bool centring_ = false;  // shown, not yet seen framed and centred
  int centrings_ = 0;      // how often it was centred again since
  QRect asked_;            // the geometry last asked of the window system
  static constexpr int kMostCentrings = 20;
  QAction* mnuKeyboard_ = nullptr;
  QPointer<QWidget> keyboard_;
  KeyboardView* keyboardView_ = nullptr;  // keyboard_'s, while it lives
  std::unique_ptr<files::Journal> options_;
  std::optional<Judgement> judged_;  // the last key judged, not yet told
  QPointer<QDialog> progress_;
  ProgressView* progressView_ = nullptr;  // progress_'s, while it lives
  // Declared after the form, so it goes first; its answers come back to the
  // window as queued calls only.
  std::unique_ptr<HistoryService> history_;

  bool closing_ = false;  // widgets going: focus and player events reach no handler
  std::string shownCaption_, shownTime_;
  Rect shownInputBox_{};
};

}  // namespace keyloft
