#pragma once
// The media list's entries: the native names the catalogue listed, shown
// through a list view. A chapter may hold a hundred thousand items, so the
// model keeps the names alone, as bytes, and makes the shown text of a row
// only when the view asks for it; an item widget per entry costs twice the
// time and memory.
#include <QAbstractListModel>
#include <string>
#include <vector>

class MediaListModel : public QAbstractListModel {
 public:
  // The native name of a row, for Qt::UserRole, as QByteArray.
  static constexpr int NativeNameRole = Qt::UserRole;

  using QAbstractListModel::QAbstractListModel;

  void setNames(std::vector<std::string> names);
  const std::string& nativeName(int row) const { return names_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> names_;
};
