#pragma once
// The drill's input box: a one-line text box that holds only the last
// character typed, since nothing reads what it holds. It looks as the
// style's line edit looks (the style's frame, the character laid out as a
// line edit lays it out, the caret blinking after it) and takes text from
// input methods (dead keys, Compose, composing input methods with their
// preedit text), but it keeps no edit history or clipboard, so a key costs
// a fixed, small amount: the frame is painted once per state into
// a pixmap and the character is laid out once per key.
#include <QBasicTimer>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

class QStyleOptionFrame;

namespace keyloft {

class InputBox : public QWidget {
 public:
  explicit InputBox(QWidget* parent);

  // What the box shows: the last character typed or committed.
  QString text() const { return text_; }
  // The preedit text of a composition under way, shown underlined.
  QString preeditText() const { return preedit_; }
  // Marks what the box holds as selected, as a line edit shows it, with the
  // caret after it; nothing reads the selection.
  void selectAll();
  bool hasSelectedText() const { return selected_ && !text_.isEmpty(); }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void initStyleOption(QStyleOptionFrame& option) const;
  void relayout();
  // The caret shown at once and its blinking started over, as after a key.
  void restartBlink();
  QRect lineRect(const QStyleOptionFrame& option) const;
  QPoint textOrigin(const QStyleOptionFrame& option);
  QRect caretRect() const;
  const QPixmap& panel(const QStyleOptionFrame& option);

  QString text_, preedit_;
  QList<QTextLayout::FormatRange> preeditFormats_;
  int caret_ = 0;         // in text_
  int preeditCaret_ = 0;  // in preedit_
  bool preeditCaretShown_ = true;
  QTextLayout layout_;
  int hscroll_ = 0;  // how far the text is scrolled left in the box
  QPoint origin_;    // where the text was last drawn, for the caret rectangle
  bool selected_ = false;
  bool caretVisible_ = false, blinkOn_ = true;
  QBasicTimer blink_;
  QPixmap panel_;
  quint64 panelKey_[4] = {};
};

}  // namespace keyloft
