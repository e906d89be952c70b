/*
 * Turns per-character miss counts into a heat map of the keyboard with tooltips. setProgress() and
 * setLayout() each replace one input and then run count(), which sums the misses by key into
 * keyMisses_ and keeps the largest sum in most_; painting and tooltips only read these. Keys are
 * told apart by address, so the sums hold only for the layout they were counted on.
 */
#include "keyboardpicture.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "codepage.h"
#include "lessonreport.h"
#include "serverkeyboard.h"

namespace keyloft {

namespace {

// A character as the tooltip names it: blanks by name, the rest as they show.
QString characterName(int code) {
  return QString::fromStdString(reportCharacterName(code));
}

}  // namespace

KeyboardPicture::KeyboardPicture(QWidget* parent) : QWidget(parent), layout_(currentLayout()) {
  setMouseTracking(true);
  setMinimumSize(sizeHint());
}

QSize KeyboardPicture::sizeHint() const {
  return drawing_.size();
}

void KeyboardPicture::setProgress(const LessonProgress& progress) {
  for (int b = 0; b < 256; ++b) missed_[b] = progress.missed(static_cast<unsigned char>(b));
  count();
}

void KeyboardPicture::setLayout(KeyboardLayout layout) {
  layout_ = std::move(layout);
  count();
}

void KeyboardPicture::count() {
  keyMisses_.clear();
  most_ = 0;
  for (int b = 1; b < 256; ++b) {
    if (missed_[b].total == 0) continue;
    if (const LayoutKey* k = keyOf(static_cast<unsigned char>(b))) {
      // Characters on one key add up: misses of 3 and 2 make 5. A sum only grows, so the running
      // maximum ends as the true one.
      int& n = keyMisses_[k];
      n += missed_[b].total;
      most_ = std::max(most_, n);
    }
  }
  update();
}

const LayoutKey* KeyboardPicture::keyOf(unsigned char byte) const {
  return byte == 0 ? nullptr : layout_.keyFor(codepage::toUnicode(byte));
}

QColor KeyboardPicture::keyColour(const LayoutKey& key) const {
  const auto it = keyMisses_.find(&key);
  const int n = it == keyMisses_.end() ? 0 : it->second;
  if (n == 0 || most_ == 0) return untouchedColour();
  // From a pale yellow for one miss to a deep red for the most missed key.
  const double t = most_ == 1 ? 1.0 : static_cast<double>(n - 1) / (most_ - 1);
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(0xFF, 0xC0), mix(0xE6, 0x1E), mix(0x8C, 0x1E));
}

QRect KeyboardPicture::keyRect(unsigned char byte) const {
  const LayoutKey* k = keyOf(byte);
  return k ? drawing_.rectOf(*k) : QRect();
}

QString KeyboardPicture::tipFor(const LayoutKey& key) const {
  // The key's own characters in the order printed on it, then those composed on it.
  std::vector<int> codes;
  for (const KeySymbol& s : key.levels)
    if (const int b = codepage::fromUnicode(s.ch); s.ch && b > 0) codes.push_back(b);
  // Composed characters are found by asking of each byte which key it is credited to.
  for (int b = 1; b < 256; ++b)
    if (std::find(codes.begin(), codes.end(), b) == codes.end() &&
        keyOf(static_cast<unsigned char>(b)) == &key)
      codes.push_back(b);
  QStringList lines;
  for (int b : codes) {
    const auto& m = missed_[b];
    // A character can be printed on this key yet credited by keyOf() to another. It is listed only
    // where count() added it, so the tooltip agrees with the colour.
    if (m.total == 0 || keyOf(static_cast<unsigned char>(b)) != &key) continue;
    lines << QStringLiteral("%1: missed %2 %3, most often typed %4")
                 .arg(characterName(b))
                 .arg(m.total)
                 .arg(m.total == 1 ? QStringLiteral("time") : QStringLiteral("times"))
                 .arg(characterName(m.topTyped));
  }
  return lines.join(u'\n');
}

QString KeyboardPicture::keyTip(unsigned char byte) const {
  const LayoutKey* k = keyOf(byte);
  return k ? tipFor(*k) : QString();
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawing_.paint(p, layout_, [this](const LayoutKey& k) { return KeyLook{keyColour(k)}; });
}

bool KeyboardPicture::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const LayoutKey* k = drawing_.keyAt(layout_, help->pos())) {
      const QString tip = tipFor(*k);
      if (!tip.isEmpty()) {
        QToolTip::showText(help->globalPos(), tip, this, drawing_.rectOf(*k));
        return true;
      }
    }
    // Between keys, or over a key without misses, a tip still showing for another key is taken
    // down.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace keyloft
