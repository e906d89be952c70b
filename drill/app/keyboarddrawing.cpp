/*
 * Turns a keyboard layout, measured in key widths and rows, into pixels by a single scale, the
 * unit. rectOf and regionOf do the conversion for painting and for hit testing alike, so a point
 * finds the key drawn under it. paint asks the caller's function how each key should look and
 * keeps nothing between calls.
 */
#include "keyboarddrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace keyloft {

namespace {

constexpr int gap = 3;
constexpr double rowWidth = 15;  // every row spans fifteen key widths

// Unit 40 gives 6; units below 30 give the least margin, 4.
int margin(int unit) {
  return std::max(4, unit / 6);
}

QString text(const KeySymbol& s) {
  return QString::fromStdString(symbolLabel(s));
}

// A letter key prints its capital alone.
bool letterKey(const LayoutKey& k) {
  const KeySymbol &plain = k.levels[0], &shifted = k.levels[1];
  if (!plain.ch || !shifted.ch) return false;
  const QString p = text(plain), s = text(shifted);
  // q and Q pass; 1 and ! fail because 1 has no other capital. An empty p never reaches at(0),
  // since s would have to be empty too and p != s has ruled that out.
  return p != s && p.toUpper() == s && p.at(0).isLetter();
}

}  // namespace

QSize KeyboardDrawing::size() const {
  const int m = margin(unit_);
  return QSize(static_cast<int>(rowWidth * unit_) + 2 * m, 5 * unit_ + 2 * m);
}

QRect KeyboardDrawing::rectOf(const LayoutKey& key) const {
  const int m = margin(unit_);
  // With unit 40, a key one wide at left 1.5 in row 1 gets x 66, y 46 and 37 by 37 pixels; the gap
  // comes off its right and bottom.
  const int x = m + static_cast<int>(key.left * unit_);
  const int y = m + key.row * unit_;
  return QRect(x, y, static_cast<int>(key.width * unit_) - gap, unit_ - gap);
}

QRegion KeyboardDrawing::regionOf(const LayoutKey& key) const {
  QRegion r(rectOf(key));
  // Continuing with unit 40 and row 1, the upper part ends where y 83 begins; the lower part
  // starts there and is 40 high, so its bottom lines up with the other keys of row 2.
  if (key.lowerWidth > 0) {
    const int m = margin(unit_);
    const int x = m + static_cast<int>(key.lowerLeft * unit_);
    // Joined to the upper part across the gap between the rows.
    r += QRect(x, m + (key.row + 1) * unit_ - gap, static_cast<int>(key.lowerWidth * unit_) - gap, unit_);
  }
  return r;
}

// Null for a point in the margin or in a gap between keys.
const LayoutKey* KeyboardDrawing::keyAt(const KeyboardLayout& layout, QPoint point) const {
  for (const LayoutKey& k : layout.keys())
    if (regionOf(k).contains(point)) return &k;
  return nullptr;
}

QString KeyboardDrawing::capText(const LayoutKey& k) {
  if (k.label) return QString::fromLatin1(k.label);
  if (letterKey(k)) return text(k.levels[1]);
  QStringList parts;
  for (const KeySymbol& s : k.levels)
    if (!s.empty()) parts << text(s);
  return parts.join(u' ');
}

void KeyboardDrawing::paint(QPainter& p, const KeyboardLayout& layout,
                            const std::function<KeyLook(const LayoutKey&)>& look) const {
  // The painter's font, pen, brush and this hint are left changed, so a caller that needs its own
  // must save and restore them.
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont small = p.font();
  small.setPixelSize(std::max(8, unit_ / 4));
  QFont big = p.font();
  big.setPixelSize(std::max(10, unit_ * 2 / 5));
  QFont side = p.font();
  side.setPixelSize(std::max(8, unit_ * 3 / 10));
  for (const LayoutKey& k : layout.keys()) {
    const KeyLook l = look(k);
    const QRegion area = regionOf(k);
    QPainterPath path;
    path.addRegion(area);
    p.fillPath(path, l.fill);
    p.setPen(l.marked ? QPen(QColor(0x10, 0x10, 0x10), 3) : QPen(QColor(0x80, 0x80, 0x80)));
    p.setBrush(Qt::NoBrush);
    for (const QRect& r : area) {
      // The inset keeps a 3-pixel outline inside the key: on a 37-pixel width its lines are
      // centred on columns 1 and 35 and cover 0 to 2 and 34 to 36.
      if (area.rectCount() == 1) p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    // Simplifying merges the two parts into one outline, with no line across the key where they
    // meet.
    if (area.rectCount() > 1) p.drawPath(path.simplified());
    p.setPen(Qt::black);
    const QRect r = rectOf(k);
    const QRect inner = r.adjusted(unit_ / 8, 2, -unit_ / 8, -2);
    if (k.label) {
      p.setFont(small);
      p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, QString::fromLatin1(k.label));
    } else if (letterKey(k)) {
      p.setFont(big);
      p.drawText(inner, Qt::AlignCenter, text(k.levels[1]));
      if (!k.levels[2].empty()) {
        p.setFont(side);
        p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, text(k.levels[2]));
      }
    } else {
      // The Shift character above the plain one, AltGr's on the right, as printed on the key.
      p.setFont(big);
      p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, text(k.levels[1]));
      p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, text(k.levels[0]));
      p.setFont(side);
      p.drawText(inner, Qt::AlignRight | Qt::AlignTop, text(k.levels[3]));
      p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, text(k.levels[2]));
    }
    if (l.step > 0) {
      // The order of the presses in a small disc at the top right corner.
      const int d = std::max(10, unit_ / 3);
      // Drawn after the characters, so it covers whatever stands in that corner.
      const QRect disc(r.right() - d - 1, r.top() + 1, d, d);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setBrush(QColor(0x10, 0x10, 0x10));
      p.setPen(Qt::NoPen);
      p.drawEllipse(disc);
      p.setPen(Qt::white);
      p.setFont(small);
      p.drawText(disc, Qt::AlignCenter, QString::number(l.step));
      // Put back for the next key, whose straight edges are drawn without smoothing.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setBrush(Qt::NoBrush);
    }
  }
}

}  // namespace keyloft
