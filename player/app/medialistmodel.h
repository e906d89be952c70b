#pragma once
// The media list's entries: the native names the catalogue listed, shown
// through a list view. A chapter may hold a hundred thousand items, so the
// model keeps the names alone, as bytes, and makes the shown text of a row
// only when the view asks for it; an item widget per entry costs twice the
// time and memory.
#include <QAbstractListModel>
#include <QIcon>
#include <QStyledItemDelegate>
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
  const std::string& nativeName(int row) const { return names_[static_cast<std::size_t>(row)]; }

  // The icon beside each entry the predicate picks out (Qt::DecorationRole).
  // It is asked only for the rows the view draws, so a large chapter costs
  // nothing until it is seen.
  void setMark(QIcon mark, std::function<bool(const std::string& name)> marked);
  bool isMarked(int row) const;
  // What the predicate says may have changed: the view asks again.
  void marksChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> names_;
  QIcon mark_;
  std::function<bool(const std::string&)> marked_;
};

// Rows as tall as their text, marked or not: the style adds a margin around
// an icon, which would make every row of a chapter with a mark taller and
// push a list that fitted into scrolling. The mark is drawn within the row.
class MediaListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace chapterview
