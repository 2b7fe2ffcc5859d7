/*
 * Keeps Qt views in step with a text list it only refers to. The editor changes the list first,
 * then calls Appended, Changed or Removed. During a refill these return at once, and EndRefill
 * takes the new count.
 */
#include "forms/EntryDayList.h"

#include "platform/widgets/WidgetText.h"

namespace zv {

DayListModel::DayListModel(const std::vector<std::string>& items, QObject* parent)
    : QAbstractListModel(parent), items_(items), rows_(static_cast<int>(items.size())) {}

int DayListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant DayListModel::data(const QModelIndex& index, int role) const {
    // During a refill the texts may already be fewer than rows_, so the row is checked against
    // both.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ ||
        static_cast<std::size_t>(index.row()) >= items_.size())
        return {};
    return TextFromCp932(items_[static_cast<std::size_t>(index.row())]);
}

void DayListModel::BeginRefill() {
    beginResetModel();
    refilling_ = true;
}

void DayListModel::EndRefill() {
    refilling_ = false;
    rows_ = static_cast<int>(items_.size());
    endResetModel();
}

void DayListModel::Appended() {
    if (refilling_) return;
    // With 3 rows shown, the new one is row 3.
    beginInsertRows(QModelIndex(), rows_, rows_);
    ++rows_;
    endInsertRows();
}

void DayListModel::Changed(int row) {
    if (refilling_ || row < 0 || row >= rows_) return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void DayListModel::Removed(int row) {
    if (refilling_ || row < 0 || row >= rows_) return;
    beginRemoveRows(QModelIndex(), row, row);
    --rows_;
    endRemoveRows();
}

}  // namespace zv
