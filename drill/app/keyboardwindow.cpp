/*
 * Keeps the next key and the last wrong key as state that the painter reads. showNext() stores the
 * code, markNext() turns it into marks_ through the layout's strokes, and describe() puts the same
 * marks into words; flashWrong() sets flashed_ until the timer clears it. Marks and flash refer to
 * keys of layout_, so a layout change has to renew them all. Events of both this window and the
 * drill lead to place(), which keeps the one below the other.
 */
#include "keyboardwindow.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>

#include "codepage.h"
#include "serverkeyboard.h"

namespace keyloft {

namespace {

constexpr int flashMs = 500;

QString layoutTitle(const KeyboardLayout& layout) {
  return QStringLiteral("Keyboard - %1").arg(QString::fromStdString(layout.description()));
}

QString fingerName(const LayoutKey& k) {
  // Indexed by the value of Finger, so the order here must follow that enum.
  static const char* const fingers[] = {"little", "ring", "middle", "index", "thumb"};
  const char* finger = fingers[static_cast<int>(k.finger)];
  if (k.finger == Finger::Thumb && k.hand == Hand::Either) return QStringLiteral("either thumb");
  return QStringLiteral("%1 %2 finger")
      .arg(k.hand == Hand::Left ? QStringLiteral("left") : QStringLiteral("right"))
      .arg(QLatin1String(finger));
}

}  // namespace

KeyboardWindow::KeyboardWindow(QWidget* drill)
    : QWidget(drill, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      drill_(drill),
      layout_(currentLayout()) {
  setObjectName(QStringLiteral("keyboardWindow"));
  // The drill keeps the keys: this window is looked at, never typed into.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QStringLiteral("Keyboard"));
  setFixedSize(sizeHint());
  setWindowTitle(layoutTitle(layout_));
  flashTimer_.setSingleShot(true);
  flashTimer_.setInterval(flashMs);
  connect(&flashTimer_, &QTimer::timeout, this, [this] {
    flashed_ = nullptr;
    update();
  });
  watch_ = new ServerLayoutWatch(this);
  connect(watch_, &ServerLayoutWatch::changed, this, &KeyboardWindow::readLayout);
  if (drill_) drill_->installEventFilter(this);
  place();
}

QSize KeyboardWindow::sizeHint() const {
  return drawing_.size();
}

void KeyboardWindow::readLayout() {
  layout_ = currentLayout();
  // The flash belongs to the old layout's keys, and markNext() renews only the marks.
  flashed_ = nullptr;
  setWindowTitle(layoutTitle(layout_));
  markNext();
}

void KeyboardWindow::showNext(int code) {
  // An unchanged code costs no repaint or new description. readLayout() therefore calls markNext()
  // directly, since there the code stays and the keys change.
  if (code == next_) return;
  next_ = code;
  markNext();
}

void KeyboardWindow::markNext() {
  marks_.clear();
  // With -1 or 0 nothing is looked up, and the marks stay cleared.
  if (next_ > 0 && next_ < 256) {
    const std::vector<KeyPress> strokes =
        layout_.strokesFor(codepage::toUnicode(static_cast<unsigned char>(next_)));
    const bool numbered = strokes.size() > 1;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      const KeyPress& s = strokes[i];
      // Steps count from 1, and a lone stroke gets 0, which markedKeys() shows without a number.
      // Modifiers take the step of their key: a shifted dead key and then a plain letter give key
      // 1, Shift 1, letter 2.
      const int step = numbered ? static_cast<int>(i) + 1 : 0;
      // A dead key struck twice is one key marked once.
      if (i > 0 && s.key == strokes[i - 1].key) continue;
      marks_.push_back({s.key, step});
      if (s.shift())
        if (const LayoutKey* shift = layout_.shiftFor(*s.key)) marks_.push_back({shift, step});
      if (s.altGr())
        if (const LayoutKey* altGr = layout_.altGr()) marks_.push_back({altGr, step});
    }
  }
  describe();
  update();
}

void KeyboardWindow::describe() {
  // What a screen reader says of the window: the keys to press next.
  QStringList presses;
  for (const Mark& m : marks_) {
    QString cap = KeyboardDrawing::capText(*m.key);
    presses << QStringLiteral("%1 key, %2").arg(cap, fingerName(*m.key));
  }
  setAccessibleDescription(
      presses.isEmpty() ? QString() : QStringLiteral("Next: ") + presses.join(QStringLiteral("; then ")));
}

void KeyboardWindow::flashWrong(int code) {
  flashed_ = code > 0 && code < 256 ? layout_.keyFor(codepage::toUnicode(static_cast<unsigned char>(code)))
                                    : nullptr;
  // Starting a running timer restarts it, so a second wrong key 300 ms after the first still
  // flashes for its full time.
  if (flashed_) flashTimer_.start();
  update();
}

QStringList KeyboardWindow::markedKeys() const {
  QStringList names;
  for (const Mark& m : marks_) {
    const QString name = QString::fromStdString(m.key->name);
    names << (m.step > 0 ? QStringLiteral("%1:%2").arg(m.step).arg(name) : name);
  }
  return names;
}

QString KeyboardWindow::flashedKey() const {
  return flashed_ ? QString::fromStdString(flashed_->name) : QString();
}

QRect KeyboardWindow::keyRect(const QString& name) const {
  const LayoutKey* k = layout_.key(name.toStdString());
  return k ? drawing_.rectOf(*k) : QRect();
}

QColor KeyboardWindow::fingerColour(const LayoutKey& k) {
  // These keys are grey whatever finger they are assigned; LALT is so only when it is a thumb key,
  // and otherwise takes its finger's colour.
  if (k.name == "LCTL" || k.name == "RCTL" || k.name == "LWIN" || k.name == "RWIN" || k.name == "MENU" ||
      (k.name == "LALT" && k.finger == Finger::Thumb))
    return QColor(0xE4, 0xE4, 0xE4);
  switch (k.finger) {
    case Finger::Little:
      return QColor(0xF6, 0xC6, 0xD0);
    case Finger::Ring:
      return QColor(0xFF, 0xE5, 0x9A);
    case Finger::Middle:
      return QColor(0xC2, 0xE8, 0xB0);
    case Finger::Index:
      return k.hand == Hand::Left ? QColor(0xA9, 0xCF, 0xF5) : QColor(0xC9, 0xB9, 0xF0);
    case Finger::Thumb:
      break;
  }
  return QColor(0xD8, 0xD8, 0xD8);
}

void KeyboardWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x50, 0x50, 0x50));
  drawing_.paint(p, layout_, [this](const LayoutKey& k) {
    // Later choices override earlier ones: finger colour, then mark, then flash. A marked key that
    // is also flashed turns red but keeps its mark and step number. The first matching mark wins,
    // so a Shift needed by two strokes shows step 1.
    KeyLook look{fingerColour(k)};
    for (const Mark& m : marks_)
      if (m.key == &k) {
        look.fill = markColour();
        look.marked = true;
        look.step = m.step;
        break;
      }
    if (&k == flashed_) look.fill = wrongColour();
    return look;
  });
}

QPoint KeyboardWindow::wantedPlace() const {
  // Below the drill's frame, centred under it, and on its screen.
  const QRect drill = drill_->frameGeometry();
  const QSize frame = frameGeometry().size().expandedTo(size());
  int x = drill.center().x() - frame.width() / 2;
  int y = drill.bottom() + 1;
  if (QScreen* s = drill_->screen()) {
    const QRect avail = s->availableGeometry();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. The inner max keeps
    // the upper bound from falling below the lower one, as std::clamp requires; a window larger
    // than the screen then starts at its left or top edge. For a screen 1080 high from 0, a drill
    // ending at 899 and a frame 300 high, y goes from 900 to 780, overlapping the drill by 120
    // pixels.
    x = std::clamp(x, avail.left(), std::max(avail.left(), avail.right() + 1 - frame.width()));
    y = std::clamp(y, avail.top(), std::max(avail.top(), avail.bottom() + 1 - frame.height()));
  }
  return {x, y};
}

void KeyboardWindow::place() {
  // move() can deliver a Move event before it returns, and event() answers that with place()
  // again; placing_ stops the recursion.
  if (!drill_ || placing_) return;
  const QPoint wanted = wantedPlace();
  // Already in place means no move, which ends the round of Move events and placements.
  if (frameGeometry().topLeft() == wanted) return;
  placing_ = true;
  move(wanted);
  placing_ = false;
}

bool KeyboardWindow::event(QEvent* event) {
  const bool result = QWidget::event(event);
  // A window manager frames the window after it is placed, and may move it
  // to make room for the frame: placed again once the frame is known.
  if (event->type() == QEvent::Move || event->type() == QEvent::Show) place();
  return result;
}

bool KeyboardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == drill_) {
    switch (event->type()) {
      case QEvent::Move:
      // A resize shifts the drill's bottom edge and centre, so it matters as much as a move.
      case QEvent::Resize:
      case QEvent::Show:
        place();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace keyloft
