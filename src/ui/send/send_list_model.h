#pragma once
// The send list editor's table: the 400 rows of the working copy, each cell
// shown and read back by the engine's row rules.
#include <QAbstractTableModel>
#include <QTableView>

#include "core/app/program.h"

namespace vt8::ui {

class SendListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    SendListModel(Program& p, T_SeLi& work, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A cell takes a value only when it is valid for it; a type entered
    // brings that type's defaults into the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Rows from..to (1-based) changed behind the model's back.
    void rowsChanged(int from, int to);

private:
    Program& p_;
    T_SeLi& work_;
};

// The table: cell editing that can be ended from outside, keeping the value.
class SendListTable : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Ends the cell edit in progress; false when the cell refused the value.
    bool commitEdit();
    // Drops the cell edit in progress.
    void dropEdit();
};

}  // namespace vt8::ui
