#include "boardwidget.h"

#include "qtcolour.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "codepageqt.h"

namespace keyloft {

namespace {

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

std::string BoardWidget::cellShownText(int i) const {
  const Cell& c = board_.cell(i);
  return c.visible ? shownText(c.caption) : std::string();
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
    indexed_ = false;
    update();
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  if (indexed_ && (k >= shown_.size() || shown_[k].rect != r.translated(-area_.topLeft()))) indexed_ = false;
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

void BoardWidget::index() {
  const auto n = static_cast<std::size_t>(board_.size());
  shown_.resize(n);
  byRect_.clear();
  overlap_ = false;
  for (int i = 0; i < board_.size(); ++i) {
    const QRect r = cellRect(i);
    shown_[static_cast<std::size_t>(i)].rect = r;
    if (r.isEmpty()) continue;
    for (auto it = byRect_.cbegin(); it != byRect_.cend() && !overlap_; ++it)
      overlap_ = it.key().intersects(r);
    byRect_.insert(r, i);
  }
  indexed_ = true;
}

const BoardWidget::Shown& BoardWidget::shown(int i) {
  Shown& s = shown_[static_cast<std::size_t>(i)];
  const Cell& c = board_.cell(i);
  if (!s.known || s.caption != c.caption || !(s.font == c.font)) {
    s.caption = c.caption;
    s.font = c.font;
    s.known = true;
    const std::string text = shownText(c.caption);
    if (text.empty() || text == " ") {
      s.face = nullptr;
    } else {
      s.face = &face(c.font);
      s.text = this->text(*s.face, codepage::toQString(text));
    }
  }
  return s;
}

void BoardWidget::paintCell(QPainter& p, int i) {
  const Cell& c = board_.cell(i);
  if (!c.visible) return;
  const QRect r = shown_[static_cast<std::size_t>(i)].rect;
  p.fillRect(r, toQColor(c.backColour));
  QRect inner = r;
  if (c.border) {
    // A single line along the cell's edges, inside its rectangle; the text
    // starts inside it, as it does in a bordered label.
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    inner = r.adjusted(1, 1, -1, -1);
  }
  const Shown& s = shown(i);
  if (!s.face) return;
  p.setFont(s.face->font);
  p.setPen(toQColor(c.textColour));
  // A label clips its caption; most characters fit and need no clip.
  const QSizeF size = s.text.size();
  const bool clip = size.width() > inner.width() || size.height() > inner.height();
  if (clip) {
    p.save();
    p.setClipRect(inner);
  }
  p.drawStaticText(inner.topLeft(), s.text);
  if (clip) p.restore();
}

void BoardWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (!indexed_ || shown_.size() != static_cast<std::size_t>(board_.size())) index();
  painted_.resize(static_cast<std::size_t>(board_.size()));
  // The changed cells of a key lie far apart on a board: the region, not its
  // bounding rectangle, says which to paint. The window updates one cell's
  // rectangle at a time, so each of the region's rectangles is mostly a
  // cell's own, found at once; anything else is tested against every cell.
  const QRegion& dirty = event->region();
  std::vector<int> whole;  // cells the region covers, each painted in full
  bool direct = !overlap_;
  if (direct) {
    whole.reserve(static_cast<std::size_t>(dirty.rectCount()));
    for (const QRect& d : dirty) {
      const auto it = byRect_.constFind(d);
      if (it == byRect_.cend()) {
        direct = false;
        break;
      }
      whole.push_back(*it);
    }
  }
  if (direct) {
    // Cells do not overlap, so their order does not matter.
    for (int i : whole) {
      painted_[static_cast<std::size_t>(i)] = lookOf(board_.cell(i));
      paintCell(p, i);
    }
    return;
  }
  for (int i = 0; i < board_.size(); ++i) {
    const QRect r = shown_[static_cast<std::size_t>(i)].rect;
    if (!dirty.intersects(r)) continue;
    // A cell painted in part still shows its old look in the rest.
    painted_[static_cast<std::size_t>(i)] =
        QRegion(r).subtracted(dirty).isEmpty() ? std::optional<Look>(lookOf(board_.cell(i))) : std::nullopt;
    paintCell(p, i);
  }
}

}  // namespace keyloft
