#pragma once
// Chapterview's only window. The catalogue decides what the folder holds;
// this window shows it: pick a chapter in cboChapter and its media files
// fill lstMedia; pick one of them and its description shows, it plays in
// wmp, and the window grows to show the player, centred vertically. A chapter
// pick shrinks it again and leaves the player running.
//
// Heights are outer heights in form units (title bar and borders included),
// so they are re-applied whenever the window system's frame becomes known
// or changes, which on X11 may be only after the window is mapped.
#include <QMainWindow>
#include <QMargins>
#include <optional>
#include <string>

#include "catalogue.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class MediaStrip;

class frmPlayer : public QMainWindow {
  Q_OBJECT
 public:
  // programFolder: the folder that holds the content, as native bytes
  // (a name that is not valid text still opens) or as Qt names paths.
  explicit frmPlayer(const QByteArray& programFolder, QWidget* parent = nullptr);
  explicit frmPlayer(const QString& programFolder, QWidget* parent = nullptr);

  // The folder that holds the running program, as native bytes.
  static QByteArray programFolder();
  ~frmPlayer() override;

  // The load step, then the window shown centred on its screen.
  void start();

  // The top that the last media choice computed, in form units.
  std::optional<float> lastTop() const { return lastTop_; }

  // The controls, by the names the window gives them.
  QWidget* Picture1;
  QLabel* Label1;
  QComboBox* cboChapter;
  QLabel* Label2;
  QListWidget* lstMedia;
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

 private:
  void load();
  void chapterChoice();
  void mediaChoice();
  void openDocument(const char* fileName);
  void about();

  void setOuterHeight(int formUnits);
  void applyOuterHeight();
  void centreOnScreen();
  void centreVertically();
  QMargins frame() const;
  void placeFrame(int left, int top);

  chapterview::Catalogue catalogue_;
  std::optional<int> outerHeight_;  // form units, once the program has set one
  int frameUsed_ = 0;               // frame pixels the last height was computed with
  enum class Placement { None, Centred, Vertical } placement_ = Placement::None;
  std::optional<float> lastTop_;
  int heldFile_ = -1;  // keeps a file open whose name Qt cannot spell
};
