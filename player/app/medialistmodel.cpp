#include "medialistmodel.h"

#include <QFile>

#include "codepageqt.h"

namespace chapterview {

void MediaListModel::setNames(std::vector<std::string> names) {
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
      return codepage::onOneLine(QFile::decodeName(QByteArray::fromStdString(name)));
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

void MediaListModel::marksChanged() {
  if (!names_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

}  // namespace chapterview
