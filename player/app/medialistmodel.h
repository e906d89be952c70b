#pragma once
// The media list's entries: the native names the catalogue listed, shown
// through a list view. A chapter may hold a hundred thousand items, so the
// model keeps the names alone, as bytes, and makes the shown text of a row
// only when the view asks for it; an item widget per entry costs twice the
// time and memory.
#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

namespace chapterview {

class MediaListModel : public QAbstractListModel {
 public:
  // The native name of a row, for Qt::UserRole, as QByteArray.
  static constexpr int NativeNameRole = Qt::UserRole;

  using QAbstractListModel::QAbstractListModel;

  void setNames(std::vector<std::string> names);

  // The icon beside each entry the predicate picks out (Qt::DecorationRole).
  // It is asked only for the rows the view draws, so a large chapter costs
  // nothing until it is seen.
  void setMark(QIcon mark, std::function<bool(const std::string& name)> marked);
  // What the predicate says may have changed: the view asks again.
  void marksChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> names_;
  QIcon mark_;
  std::function<bool(const std::string&)> marked_;
};

}  // namespace chapterview
