/*
 * Hands a list view the native names as shown text, raw bytes or a mark, according to the role
 * asked for. Marks are not stored: the predicate runs again at each request, so whoever changes
 * its answer must call marksChanged(). The delegate measures a row without its mark, then fits the
 * mark to the row.
 */
#include "medialistmodel.h"
#include <algorithm>

#include <QApplication>
#include <QStyle>

#include "codepageqt.h"
#include "pathtext.h"

namespace chapterview {

void MediaListModel::setNames(std::vector<std::string> names) {
  // The reset makes an attached view drop its selection and current index, so no old row carries
  // over to the new names.
  beginResetModel();
  names_ = std::move(names);
  endResetModel();
}

int MediaListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant MediaListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::string& name = names_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // A row is one line: a name holding a line end shows whole.
      return codepage::onOneLine(pathtext::toQt(name));
    case NativeNameRole:
      return QByteArray::fromStdString(name);
    case Qt::DecorationRole:
      return marked_ && marked_(name) ? QVariant(mark_) : QVariant();
    default:
      return {};
  }
}

void MediaListModel::setMark(QIcon mark, std::function<bool(const std::string& name)> marked) {
  mark_ = std::move(mark);
  marked_ = std::move(marked);
  marksChanged();
}

bool MediaListModel::isMarked(int row) const {
  return row >= 0 && row < rowCount() && marked_ && marked_(names_[static_cast<std::size_t>(row)]);
}

void MediaListModel::marksChanged() {
  // With no names the last row would be -1, which gives an invalid index.
  if (!names_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

QSize MediaListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // Height then comes from the text alone; opt.decorationSize stays set for the width added below.
  opt.features &= ~QStyleOptionViewItem::HasDecoration;
  opt.icon = QIcon();
  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view);
  // Room beside the name for the mark, so a marked name is not cut.
  size.rwidth() +=
      opt.decorationSize.width() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, view) * 2;
  return size;
}

void MediaListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  // A row 18 pixels high allows a mark of 16; one of 2 or less still gives 1, never zero or
  // negative.
  const int side = std::max(1, option.rect.height() - 2);
  opt.decorationSize = opt.decorationSize.boundedTo(QSize(side, side));
  QStyledItemDelegate::paint(painter, opt, index);
}

}  // namespace chapterview
