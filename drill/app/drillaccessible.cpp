#include "drillaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "boardwidget.h"
#include "codepageqt.h"
#include "controls.h"

namespace keyloft {

namespace {

class BoardAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit BoardAccessible(BoardWidget* board) : QAccessibleWidget(board, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return all();
    return QAccessibleWidget::text(t);
  }

  // The text interface: read only, no caret, no selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return all().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(all().size()); }
  QRect characterRect(int offset) const override {
    const BoardWidget* b = board();
    if (offset < 0 || offset >= b->cellCount()) return QRect();
    return QRect(b->mapToGlobal(b->cellRect(offset).topLeft()), b->cellRect(offset).size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const BoardWidget* b = board();
    const QPoint local = b->mapFromGlobal(point);
    for (int i = 0; i < std::min(b->cellCount(), characterCount()); ++i)
      if (b->cellRect(i).contains(local)) return i;
    return -1;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset;
    return QString();
  }

 private:
  const BoardWidget* board() const { return static_cast<const BoardWidget*>(widget()); }
  QString all() const { return boardText(*board()); }
};

class PictureButtonAccessible : public QAccessibleWidget {
 public:
  explicit PictureButtonAccessible(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked()"));
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) QMetaObject::invokeMethod(widget(), "clicked");
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (auto* board = dynamic_cast<BoardWidget*>(object)) return new BoardAccessible(board);
  if (auto* button = qobject_cast<PictureButton*>(object)) return new PictureButtonAccessible(button);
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
  QAccessibleTextUpdateEvent event(&board, 0, said, now);
  said = now;
  QAccessible::updateAccessibility(&event);
}

}  // namespace keyloft
