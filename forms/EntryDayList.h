#pragma once
// The entry dialog's day list as a model over the day plan editor's own list
// of the day's texts: nothing is copied, and a row's text is decoded only when
// a view asks for it, so a day of 100,000 plans opens as fast as one of ten.

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace zv {

class DayListModel : public QAbstractListModel {
public:
    // items: the editor's texts (code page 932), which outlive the model.
    explicit DayListModel(const std::vector<std::string>& items, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Between these the editor may change its texts at will; views are told
    // once, at the end, that the list is new (the set-up fills it so).
    void BeginRefill();
    void EndRefill();

    // The editor has changed its texts, one entry at a time. Outside a refill
    // views are told at once.
    void Appended();
    void Changed(int row);
    void Removed(int row);

private:
    const std::vector<std::string>& items_;
    int rows_ = 0;  // as many rows as the views were told of
    bool refilling_ = false;
};

// Keeps the model in a refill for the life of the scope, also when the
// editor's work ends in an error.
class DayListRefill {
public:
    explicit DayListRefill(DayListModel& model) : model_(model) { model_.BeginRefill(); }
    ~DayListRefill() { model_.EndRefill(); }
    DayListRefill(const DayListRefill&) = delete;
    DayListRefill& operator=(const DayListRefill&) = delete;

private:
    DayListModel& model_;
};

}  // namespace zv
