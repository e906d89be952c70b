#include "boardwidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "textqt.h"

namespace keyloft {

namespace {

QColor toQColor(Colour c) {
  return QColor(red(c), greenOf(c), blueOf(c));
}

QRect toQRect(const Rect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

}  // namespace

QFont cellFont(const Font& f) {
  QFont font(f.face == "Arial" || f.face == "MS Sans Serif" || f.face.empty()
                 ? QStringLiteral("Liberation Sans")
                 : QString::fromStdString(f.face));
  font.setStyleHint(QFont::SansSerif);
  // Window units are pixels at 96 dpi; the window system rounds the height to whole pixels.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * 96.0 / 72.0))));
  font.setBold(f.bold);
  return font;
}

BoardWidget::BoardWidget(Board& board, QWidget* parent) : QWidget(parent), board_(board) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  for (int i = 0; i < board_.size(); ++i) cellChanged(i);
  board_.setListener([this](int i) { cellChanged(i); });
}

BoardWidget::~BoardWidget() {
  board_.setListener(nullptr);
}

QRect BoardWidget::cellRect(int i) const {
  return toQRect(board_.cell(i).rect).translated(-area_.topLeft());
}

void BoardWidget::cellChanged(int i) {
  const QRect r = toQRect(board_.cell(i).rect);
  if (r.isEmpty()) return;
  if (!area_.contains(r)) {
    area_ = area_.isNull() ? r : area_.united(r);
    setGeometry(area_);
    update();
    return;
  }
  update(r.translated(-area_.topLeft()));
}

const QFont& BoardWidget::font(const Font& f) {
  auto key = std::make_tuple(f.face, f.points, f.bold);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) it = fonts_.emplace(key, cellFont(f)).first;
  return it->second;
}

void BoardWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect dirty = event->rect();
  for (int i = 0; i < board_.size(); ++i) {
    const Cell& c = board_.cell(i);
    if (!c.visible) continue;
    const QRect r = cellRect(i);
    if (!r.intersects(dirty)) continue;
    p.fillRect(r, toQColor(c.backColour));
    QRect inner = r;
    if (c.border) {
      // A single line along the cell's edges, inside its rectangle; the text
      // starts inside it, as it does in a bordered label.
      p.setPen(Qt::black);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      inner = r.adjusted(1, 1, -1, -1);
    }
    const std::string shown = shownText(c.caption);
    if (shown.empty() || shown == " ") continue;
    p.setFont(font(c.font));
    p.setPen(toQColor(c.textColour));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, codepage::toQString(shown));
  }
}

}  // namespace keyloft
