/*
 * Supplies Qt with accessible objects for widgets that paint themselves. Qt calls factory with an
 * object, and the wrapper it gets back works out its text from the widget at each query, so no
 * wrapper holds a copy that could go stale. Board and input box share a read-only text base that
 * leaves only the source of the string, all(), to them. Changes go the other way: announceBoard
 * compares the board's present text with the one stored in the widget and sends an event if they
 * differ.
 */
#include "drillaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "boardwidget.h"
#include "codepageqt.h"
#include "controls.h"
#include "inputbox.h"

namespace keyloft {

namespace {

// A text a screen reader may read but not change: no caret, no selection.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ReadOnlyText(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  // Qt reaches the text interface through this cast, so without the first line a screen reader
  // would find no text here.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return all();
    return QAccessibleWidget::text(t);
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return all().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(all().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset;
    return QString();
  }

 protected:
  virtual QString all() const = 0;
};

// A board's characters, each in its cell.
class BoardAccessible : public ReadOnlyText {
 public:
  explicit BoardAccessible(BoardWidget* board) : ReadOnlyText(board, QAccessible::StaticText) {}

  // The offset doubles as the cell index, which holds as long as boardText adds one character per
  // cell.
  QRect characterRect(int offset) const override {
    const BoardWidget* b = board();
    if (offset < 0 || offset >= b->cellCount()) return QRect();
    return QRect(b->mapToGlobal(b->cellRect(offset).topLeft()), b->cellRect(offset).size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const BoardWidget* b = board();
    const QPoint local = b->mapFromGlobal(point);
    // Bounded by the text as well as the cells: if the last 4 of 10 cells are blank, the text has
    // 6 characters and a point on cell 8 gives -1, not an offset past the end.
    for (int i = 0; i < std::min(b->cellCount(), characterCount()); ++i)
      if (b->cellRect(i).contains(local)) return i;
    return -1;
  }

 protected:
  QString all() const override { return boardText(*board()); }

 private:
  const BoardWidget* board() const { return static_cast<const BoardWidget*>(widget()); }
};

// The input box, a painted widget as well: an editable text of the last character typed.
class InputBoxAccessible : public ReadOnlyText {
 public:
  explicit InputBoxAccessible(InputBox* box) : ReadOnlyText(box, QAccessible::EditableText) {}
  QAccessible::State state() const override {
    QAccessible::State s = ReadOnlyText::state();
    s.editable = true;
    return s;
  }

 protected:
  QString all() const override { return static_cast<const InputBox*>(widget())->text(); }
};

class PictureButtonAccessible : public QAccessibleWidget {
 public:
  explicit PictureButtonAccessible(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked()"));
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    // Emits the signal by name, so the connected slots run without any mouse event.
    if (action == pressAction()) QMetaObject::invokeMethod(widget(), "clicked");
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  // BoardWidget and InputBox declare no Q_OBJECT, so they need dynamic_cast; null leaves the
  // object to Qt's other factories.
  if (auto* board = dynamic_cast<BoardWidget*>(object)) return new BoardAccessible(board);
  if (auto* button = qobject_cast<PictureButton*>(object)) return new PictureButtonAccessible(button);
  if (auto* box = dynamic_cast<InputBox*>(object)) return new InputBoxAccessible(box);
  return nullptr;
}

}  // namespace

void installDrillAccessibility() {
  static bool installed = false;
  if (std::exchange(installed, true)) return;
  QAccessible::installFactory(factory);
}

QString boardText(const BoardWidget& board) {
  QString text;
  for (int i = 0; i < board.cellCount(); ++i) {
    const std::string shown = board.cellShownText(i);
    // A blank still takes a place, so later cells keep their offsets: a, blank, b, blank becomes
    // "a b" after the trim below.
    text += shown.empty() ? QStringLiteral(" ") : codepage::toQString(shown);
  }
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

void announceBoard(BoardWidget& board) {
  if (!QAccessible::isActive()) return;
  const QString now = boardText(board);
  QString& said = board.announcedText();
  if (now == said) return;
  // The event must take the old text before said, a reference into the widget, is overwritten. It
  // reports the whole text as replaced from position 0.
  QAccessibleTextUpdateEvent event(&board, 0, said, now);
  said = now;
  QAccessible::updateAccessibility(&event);
}

}  // namespace keyloft
