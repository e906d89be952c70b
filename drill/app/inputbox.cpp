#include "inputbox.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

namespace keyloft {

namespace {

// A line edit's text stands this far inside its contents: 2 across, and
// vertically centred in the rest.
constexpr int horizontalMargin = 2;

// What a line edit takes as typed text rather than a command: printable
// characters, and the joiners an input method may send alone.
bool typedText(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!c.isPrint() && c != QChar(0x200C) && c != QChar(0x200D)) return false;
  return true;
}

}  // namespace

InputBox::InputBox(QWidget* parent) : QWidget(parent) {
  // As a line edit: focus by click and tab, the I-beam pointer, text from
  // input methods, the base colour behind it.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression);
  setBackgroundRole(QPalette::Base);
  setCursor(Qt::IBeamCursor);
  // The frame pixmap covers the whole box: nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  relayout();
}

void InputBox::initStyleOption(QStyleOptionFrame& option) const {
  option.initFrom(this);
  option.rect = contentsRect();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
}

void InputBox::relayout() {
  layout_.setFont(font());
  QTextOption option = layout_.textOption();
  option.setTextDirection(layoutDirection());
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout_.setTextOption(option);
  layout_.setText(text_);
  layout_.setPreeditArea(preedit_.isEmpty() ? -1 : caret_, preedit_);
  layout_.setFormats(preeditFormats_);
  layout_.beginLayout();
  layout_.createLine();
  layout_.endLayout();
}

void InputBox::restartBlink() {
  blinkOn_ = true;
  blink_.stop();
  const int period = QGuiApplication::styleHints()->cursorFlashTime();
  if (caretVisible_ && period > 0) blink_.start(period / 2, this);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const int before = caret_;
  const QString was = text_;
  if (!typed.isEmpty()) {
    // Whatever the box held is replaced by a key that types, and taken away
    // by Backspace or Delete; other keys with a text (Esc, Enter, Ctrl and a
    // letter) change nothing.
    if (typedText(typed)) {
      text_ = typed;
      selected_ = false;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
      text_.clear();
      selected_ = false;
    } else {
      event->ignore();
    }
    caret_ = static_cast<int>(text_.size());
  } else {
    // A selection is left at its start or its end.
    const bool wasSelected = hasSelectedText();
    selected_ = false;
    switch (event->key()) {
      case Qt::Key_Left:
        caret_ = wasSelected ? 0 : std::max(0, caret_ - 1);
        break;
      case Qt::Key_Right:
        caret_ = wasSelected ? static_cast<int>(text_.size())
                             : std::min(static_cast<int>(text_.size()), caret_ + 1);
        break;
      case Qt::Key_Home:
        caret_ = 0;
        break;
      case Qt::Key_End:
        caret_ = static_cast<int>(text_.size());
        break;
      default:
        selected_ = wasSelected;
        event->ignore();
        return;
    }
  }
  if (text_ != was) relayout();
  if (event->isAccepted()) restartBlink();
  if (text_ != was || caret_ != before) updateMicroFocus(Qt::ImCursorRectangle);
  update();
}

void InputBox::selectAll() {
  caret_ = static_cast<int>(text_.size());
  if (!selected_ && !text_.isEmpty()) update();
  selected_ = true;
}

void InputBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) {
    text_ = event->commitString();
    caret_ = static_cast<int>(text_.size());
    selected_ = false;
  }
  preedit_ = event->preeditString();
  preeditFormats_.clear();
  preeditCaret_ = static_cast<int>(preedit_.size());
  preeditCaretShown_ = true;
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      preeditCaret_ = a.start;
      preeditCaretShown_ = a.length != 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      if (f.isValid()) preeditFormats_.append({caret_ + a.start, a.length, f});
    }
  }
  if (preedit_.isEmpty()) preeditCaret_ = 0;
  relayout();
  restartBlink();
  updateMicroFocus();
  update();
  event->accept();
}

QVariant InputBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
      return caretRect();
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImAbsolutePosition:
      return caret_;
    case Qt::ImSurroundingText:
      return text_;
    case Qt::ImCurrentSelection:
      return QString();
    case Qt::ImTextBeforeCursor:
      return text_.left(caret_);
    case Qt::ImTextAfterCursor:
      return text_.mid(caret_);
    case Qt::ImReadOnly:
      return false;
    default:
      return QWidget::inputMethodQuery(query);
  }
}

void InputBox::focusInEvent(QFocusEvent* event) {
  // Reached by the keyboard, a line edit selects what it holds.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
    selectAll();
  caretVisible_ = true;
  restartBlink();
  update();
  QWidget::focusInEvent(event);
}

void InputBox::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    selected_ = false;
  caretVisible_ = false;
  blink_.stop();
  update();
  QWidget::focusOutEvent(event);
}

void InputBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !preedit_.isEmpty()) return;
  const QTextLine line = layout_.lineAt(0);
  selected_ = false;
  caret_ = std::clamp(line.xToCursor(event->position().x() - origin_.x()), 0, static_cast<int>(text_.size()));
  restartBlink();
  updateMicroFocus(Qt::ImCursorRectangle);
  update();
}

void InputBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
  blinkOn_ = !blinkOn_;
  update();
}

void InputBox::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
      relayout();
      update();
      break;
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

const QPixmap& InputBox::panel(const QStyleOptionFrame& option) {
  // The frame depends only on the state it is drawn in; the same pixels
  // the style would draw each time, background and all.
  const qreal dpr = devicePixelRatioF();
  const auto direction = static_cast<quint64>(option.direction);
  const quint64 look = static_cast<quint64>(option.state.toInt()) | direction << 32;
  const quint64 key[4] = {look, static_cast<quint64>(width()) << 32 | static_cast<quint32>(height()),
                          static_cast<quint64>(palette().cacheKey()),
                          reinterpret_cast<quintptr>(style()) ^ static_cast<quint64>(dpr * 1000)};
  if (panel_.isNull() || !std::equal(std::begin(key), std::end(key), std::begin(panelKey_))) {
    std::copy(std::begin(key), std::end(key), std::begin(panelKey_));
    panel_ = QPixmap(size() * dpr);
    panel_.setDevicePixelRatio(dpr);
    QPainter p(&panel_);
    p.fillRect(rect(), palette().brush(backgroundRole()));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
  }
  return panel_;
}

QRect InputBox::lineRect(const QStyleOptionFrame& option) const {
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const int h = fontMetrics().height();
  return QRect(r.x() + horizontalMargin, r.y() + (r.height() - h + 1) / 2, r.width() - 2 * horizontalMargin,
               h);
}

QPoint InputBox::textOrigin(const QStyleOptionFrame& option) {
  // Scrolled as a line edit scrolls: the whole text from the left when it
  // fits, else just far enough to keep the caret inside.
  const QRect line = lineRect(option);
  const QTextLine l = layout_.lineAt(0);
  const int cix = qRound(l.cursorToX(caret_ + preeditCaret_));
  const int widthUsed = qRound(l.naturalTextWidth()) + 1;
  if (widthUsed <= line.width())
    hscroll_ = 0;
  else if (cix - hscroll_ >= line.width())
    hscroll_ = cix - line.width() + 1;
  else if (cix - hscroll_ < 0 && hscroll_ < widthUsed)
    hscroll_ = cix;
  else if (widthUsed - hscroll_ < line.width())
    hscroll_ = widthUsed - line.width() + 1;
  else
    hscroll_ = std::max(0, hscroll_);
  // The baseline stays where the font puts it, whatever the text's own ascent.
  return line.topLeft() - QPoint(hscroll_, qRound(l.ascent()) - fontMetrics().ascent());
}

QRect InputBox::caretRect() const {
  const QTextLine l = layout_.lineAt(0);
  const int x = origin_.x() + qRound(l.cursorToX(caret_ + preeditCaret_));
  return QRect(x, origin_.y(), 1, qCeil(l.height()));
}

void InputBox::paintEvent(QPaintEvent*) {
  QStyleOptionFrame option;
  initStyleOption(option);
  QPainter p(this);
  p.drawPixmap(0, 0, panel(option));
  const QRect clip = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  p.setClipRect(clip);
  origin_ = textOrigin(option);
  p.setPen(palette().text().color());
  QList<QTextLayout::FormatRange> selection;
  if (hasSelectedText()) {
    QTextLayout::FormatRange all{0, static_cast<int>(text_.size()), {}};
    all.format.setBackground(palette().brush(QPalette::Highlight));
    all.format.setForeground(palette().brush(QPalette::HighlightedText));
    selection.append(all);
  }
  layout_.draw(&p, origin_, selection, clip);
  if (caretVisible_ && blinkOn_ && preeditCaretShown_)
    layout_.drawCursor(&p, origin_, caret_ + preeditCaret_,
                       style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this));
}

}  // namespace keyloft
