#pragma once
// Chapterview's only window, the view of the headless frmPlayer: it maps a
// pick in cboChapter or lstMedia to the form's handler, shows the form's
// models in the controls, plays what the form chose in wmp and gives the
// window the outer height and placing the form asks for. A chapter pick
// shrinks the window and leaves the player running.
//
// Heights are outer heights in form units (title bar and borders included),
// so they are re-applied whenever the window system's frame becomes known
// or changes, which on X11 may be only after the window is mapped.
#include <QMainWindow>
#include <QMargins>
#include <memory>
#include <optional>
#include <string>

#include "coursewatcher.h"
#include "frmplayer.h"
#include "nativefile.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class MediaStrip;

namespace chapterview {

class MediaListModel;

class PlayerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // programFolder: the folder that holds the content, as native bytes
  // (a name that is not valid text still opens) or as Qt names paths.
  explicit PlayerWindow(const QByteArray& programFolder, QWidget* parent = nullptr);
  explicit PlayerWindow(const QString& programFolder, QWidget* parent = nullptr);

  // The folder that holds the running program, as native bytes.
  static QByteArray programFolder();
  ~PlayerWindow() override;

  // The load step, then the window shown centred on its screen.
  void start();

  const chapterview::frmPlayer& form() const { return form_; }

  // Places, marks, the next item and subtitles, beside what a pick does.
  CourseWatcher& watcher() { return *watcher_; }

  // The top that the last media choice computed, in form units.
  std::optional<float> lastTop() const { return lastTop_; }

  // The controls, by the names the window gives them.
  QWidget* Picture1;
  QLabel* Label1;
  QComboBox* cboChapter;
  QLabel* Label2;
  QListView* lstMedia;
  QGroupBox* Frame1;
  QPlainTextEdit* txtDescription;
  QWidget* Shape1;
  MediaStrip* wmp;
  QAction* mnuInfo;
  QMenu* mnuHelp;
  QAction* mnuAbout;
  QAction* mnuManual;
  QAction* mnuExit;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // playerwindowsetup.cpp builds the controls; playerwindow.cpp: the load
  // step, what each pick shows and plays, the menus' commands.
  void load();
  void chapterChoice(int index);
  void mediaChoice();
  void openDocument(const char* fileName);
  void about();
  void showDescription();
  void showMarks();
  void playNextItem();
  void mediaMenu(const QPoint& at);
  // playerwindowevents.cpp: keys and clicks mapped to what they mean here.
  bool playerKeyFromWindow(QKeyEvent* k);

  // playerwindowplacement.cpp: outer heights, centring, maximise undone.
  // Placing changes nothing but the window's geometry.
  void applyOuterHeight();
  void undoMaximise();
  void recheckFrame();
  void centreOnScreen();
  void centreVertically();
  QMargins frame() const;
  void placeFrame(int left, int top);

  chapterview::frmPlayer form_;
  int frameUsed_ = 0;  // frame pixels the last height was computed with
  std::optional<float> lastTop_;
  nativefile::OpenName playing_;  // keeps a file open whose name Qt cannot spell
  MediaListModel* media_;
  bool repick_ = false;  // the press was on the entry already selected
  // The last geometry the window had unmaximised and narrower than its
  // screen: a window manager may resize it before it tells of the maximised
  // state, and that size is not the one to go back to.
  QRect normal_;
  // The frame of the window unmaximised: a maximised frame (no borders) is
  // still reported for a while after the window manager lets go.
  int normalFrame_ = 0;
  bool restoring_ = false;
  std::unique_ptr<CourseWatcher> watcher_;
};

}  // namespace chapterview
