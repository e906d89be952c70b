#include "medialistmodel.h"

#include <QFile>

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
      return QFile::decodeName(QByteArray::fromStdString(name));
    case NativeNameRole:
      return QByteArray::fromStdString(name);
    default:
      return {};
  }
}
