#pragma once
// Help > Keyboard: the keyboard of the layout the X server has now, each key
// in its finger's colour, the key of the next character marked (with Shift
// or AltGr where it needs them, and the dead key first, numbered, for a
// composed character), and a wrong key flashed red. It follows a layout
// switch while open, sits below the drill window and moves with it, and
// never takes the keyboard focus from the drill. Built into the progress
// module (keyboardview.h), never into the program.
#include <QTimer>
#include <QWidget>
#include <vector>

#include "keyboarddrawing.h"
#include "keyboardlayouts.h"
#include "keyboardview.h"

namespace keyloft {

class ServerLayoutWatch;

class KeyboardWindow : public QWidget, public KeyboardView {
 public:
  explicit KeyboardWindow(QWidget* drill);

  QWidget* window() override { return this; }
  void showNext(int code) override;
  void flashWrong(int code) override;

  // What the window shows, for tests: the marked keys by XKB name, each
  // with its press's number where there are several ("1:AD11", "2:AD03"),
  // modifiers too ("RTSH"); the flashed key; the layout.
  QStringList markedKeys() const;
  QString flashedKey() const;
  const KeyboardLayout& keyboardLayout() const { return layout_; }
  QRect keyRect(const QString& name) const;  // in this window's coordinates

  static QColor fingerColour(const LayoutKey& key);
  static QColor markColour() { return QColor(0xFF, 0x8C, 0x00); }
  static QColor wrongColour() { return QColor(0xE0, 0x30, 0x30); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Mark {
    const LayoutKey* key;
    int step;
  };
  void readLayout();
  void markNext();
  void place();
  QPoint wantedPlace() const;
  void describe();

  QWidget* drill_;
  KeyboardLayout layout_;
  KeyboardDrawing drawing_{48};
  ServerLayoutWatch* watch_ = nullptr;
  int next_ = -1;
  std::vector<Mark> marks_;
  const LayoutKey* flashed_ = nullptr;
  QTimer flashTimer_;
  bool placing_ = false;
};

}  // namespace keyloft
