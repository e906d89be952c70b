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

BoardWidget::Look BoardWidget::lookOf(const Cell& c) {
  return Look{c.backColour, c.textColour, c.font, c.border, c.visible, c.caption};
}

void BoardWidget::cellChanged(int i) {
  const QRect r = toQRect(board_.cell(i).rect);
  if (r.isEmpty()) return;
  if (!area_.contains(r)) {
    area_ = area_.isNull() ? r : area_.united(r);
    setGeometry(area_);
    painted_.assign(painted_.size(), std::nullopt);
    update();
    return;
  }
  pending_.push_back(i);
  // Judged once the handler that changed the cell has returned.
  if (!flushQueued_) {
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, &BoardWidget::flush, Qt::QueuedConnection);
  }
}

void BoardWidget::flush() {
  flushQueued_ = false;
  for (int i : pending_) {
    const auto k = static_cast<std::size_t>(i);
    if (k < painted_.size() && painted_[k] && *painted_[k] == lookOf(board_.cell(i))) continue;
    update(cellRect(i));
  }
  pending_.clear();
}

BoardWidget::Face& BoardWidget::face(const Font& f) {
  auto key = std::make_tuple(f.face, f.points, f.bold);
  auto it = faces_.find(key);
  if (it == faces_.end()) it = faces_.emplace(key, Face{cellFont(f), {}}).first;
  return it->second;
}

const QStaticText& BoardWidget::text(Face& face, const QString& caption) {
  auto it = face.texts.find(caption);
  if (it == face.texts.end()) {
    QStaticText t(caption);
    t.setTextFormat(Qt::PlainText);
    t.prepare(QTransform(), face.font);
    it = face.texts.insert(caption, t);
  }
  return *it;
}

void BoardWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The changed cells of a key lie far apart on a board: the region, not its
  // bounding rectangle, says which to paint.
  const QRegion dirty = event->region();
  painted_.resize(static_cast<std::size_t>(board_.size()));
  for (int i = 0; i < board_.size(); ++i) {
    const Cell& c = board_.cell(i);
    const QRect r = cellRect(i);
    if (!dirty.intersects(r)) continue;
    // A cell painted in part still shows its old look in the rest.
    painted_[static_cast<std::size_t>(i)] =
        QRegion(r).subtracted(dirty).isEmpty() ? std::optional<Look>(lookOf(c)) : std::nullopt;
    if (!c.visible) continue;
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
    Face& f = face(c.font);
    const QStaticText& t = text(f, codepage::toQString(shown));
    p.setFont(f.font);
    p.setPen(toQColor(c.textColour));
    // A label clips its caption; most characters fit and need no clip.
    const QSizeF size = t.size();
    const bool clip = size.width() > inner.width() || size.height() > inner.height();
    if (clip) {
      p.save();
      p.setClipRect(inner);
    }
    p.drawStaticText(inner.topLeft(), t);
    if (clip) p.restore();
  }
}

}  // namespace keyloft
