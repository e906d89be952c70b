#include "keyboardpicture.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cctype>
#include <cmath>

#include "codepage.h"
#include "codepageqt.h"

namespace keyloft {

namespace {

constexpr int unit = 34;  // one key width, in pixels
constexpr int gap = 3;
constexpr int margin = 6;
constexpr double rowWidth = 15;  // every row spans fifteen key widths

// A character as the tooltip names it: blanks by name, the rest as they show.
QString characterName(int code) {
  return QString::fromStdString(reportCharacterName(code));
}

}  // namespace

KeyboardPicture::KeyboardPicture(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumSize(sizeHint());
}

QSize KeyboardPicture::sizeHint() const {
  return QSize(static_cast<int>(rowWidth * unit) + 2 * margin, 5 * unit + 2 * margin);
}

void KeyboardPicture::setProgress(const LessonProgress& progress) {
  for (int b = 0; b < 256; ++b) missed_[b] = progress.missed(static_cast<unsigned char>(b));
  most_ = 0;
  for (const KeyCap& k : standardKeyboard()) most_ = std::max(most_, keyMisses(k));
  update();
}

int KeyboardPicture::keyMisses(const KeyCap& key) const {
  int n = 0;
  if (key.base) n += missed_[static_cast<unsigned char>(key.base)].total;
  if (key.shifted) n += missed_[static_cast<unsigned char>(key.shifted)].total;
  return n;
}

QColor KeyboardPicture::keyColour(const KeyCap& key) const {
  const int n = keyMisses(key);
  if (n == 0 || most_ == 0) return untouchedColour();
  // From a pale yellow for one miss to a deep red for the most missed key.
  const double t = most_ == 1 ? 1.0 : static_cast<double>(n - 1) / (most_ - 1);
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(0xFF, 0xC0), mix(0xE6, 0x1E), mix(0x8C, 0x1E));
}

QRect KeyboardPicture::rectOf(const KeyCap& key) const {
  const int x = margin + static_cast<int>(key.left * unit);
  const int y = margin + key.row * unit;
  return QRect(x, y, static_cast<int>(key.width * unit) - gap, unit - gap);
}

QRect KeyboardPicture::keyRect(unsigned char byte) const {
  const auto stroke = keyFor(byte);
  return stroke ? rectOf(*stroke->key) : QRect();
}

QString KeyboardPicture::tipFor(const KeyCap& key) const {
  QStringList lines;
  for (char c : {key.base, key.shifted}) {
    if (!c) continue;
    const auto& m = missed_[static_cast<unsigned char>(c)];
    if (m.total == 0) continue;
    lines << QStringLiteral("%1: missed %2 %3, most often typed %4")
                 .arg(characterName(static_cast<unsigned char>(c)))
                 .arg(m.total)
                 .arg(m.total == 1 ? QStringLiteral("time") : QStringLiteral("times"))
                 .arg(characterName(m.topTyped));
  }
  return lines.join(u'\n');
}

QString KeyboardPicture::keyTip(unsigned char byte) const {
  const auto stroke = keyFor(byte);
  return stroke ? tipFor(*stroke->key) : QString();
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont small = font();
  small.setPixelSize(9);
  QFont big = font();
  big.setPixelSize(13);
  for (const KeyCap& k : standardKeyboard()) {
    const QRect r = rectOf(k);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(keyColour(k));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    const QRect inner = r.adjusted(4, 2, -4, -2);
    if (k.label) {
      p.setFont(small);
      p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, QString::fromLatin1(k.label));
    } else if (k.shifted && std::isalpha(static_cast<unsigned char>(k.base))) {
      p.setFont(big);
      p.drawText(inner, Qt::AlignCenter, QString(QLatin1Char(k.shifted)));
    } else {
      // The shifted character above the plain one, as printed on the key.
      p.setFont(big);
      p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString(QLatin1Char(k.shifted)));
      p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, QString(QLatin1Char(k.base)));
    }
  }
}

bool KeyboardPicture::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    for (const KeyCap& k : standardKeyboard()) {
      if (!rectOf(k).contains(help->pos())) continue;
      const QString tip = tipFor(k);
      if (!tip.isEmpty()) {
        QToolTip::showText(help->globalPos(), tip, this, rectOf(k));
        return true;
      }
      break;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace keyloft
