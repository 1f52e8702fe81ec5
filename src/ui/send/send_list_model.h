#pragma once
// The send list editor's table: the 400 rows of the working copy, each cell
// shown, checked and read back by the engine's row rules.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include "core/app/program.h"
#include "core/foundation/field_rules.h"

class QLineEdit;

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
    // A cell takes a value only when the engine's rule for it does; a type
    // entered brings that type's defaults into the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The engine's verdict on a text typed into a cell.
    EntryCheck checkCell(const QModelIndex& index, const QString& text) const;

    // Rows from..to (1-based) changed behind the model's back.
    void rowsChanged(int from, int to);

private:
    Program& p_;
    T_SeLi& work_;
};

// The table: cells edited in a line of their rule's length; a cell that
// refuses its text keeps its editor and the focus, red, and says why
// (cellRefused) until the text is mended or the edit dropped (Esc).
class SendListTable : public QTableView {
    Q_OBJECT
public:
    explicit SendListTable(SendListModel* model);
    // Ends the cell edit in progress; false when the cell refused the value.
    bool commitEdit();
    // Drops the cell edit in progress.
    void dropEdit();
    // The editor of the cell being edited, or null.
    QLineEdit* cellEditor() const;

signals:
    void cellRefused(const QString& error);

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CellDelegate;
    SendListModel* model_;
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editing_;
};

}  // namespace vt8::ui
