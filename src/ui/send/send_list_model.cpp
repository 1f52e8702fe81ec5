/*
 * Shows the working copy's send list as a table and checks each cell's text before it reaches the
 * model. The model reads rows from work_.objs and writes them back through SetListCell, taking
 * type names and headings from the program's text list. The delegate gives each cell a bare line
 * editor and records it, with its index, in the table. The table's commitData asks checkCell first
 * and marks the editor on a refusal; closeEditor then keeps a refused editor open. commitEdit and
 * dropEdit end or abandon the edit in progress.
 */
#include "ui/send/send_list_model.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/send/send_field_rules.h"
#include "core/send/send_text_rules.h"
#include "ui/common/form_dialog.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

// Column n takes heading text kTextFirstHeading + n, so column 3 shows text 1274.
constexpr int kTextFirstHeading = 1271;
// Dynamic property on the cell editor holding the last check's error text; empty means the text
// passed, and closeEditor and commitEdit read it.
constexpr const char* kErrorProperty = "vt8cellerror";

}  // namespace

SendListModel::SendListModel(Program& p, T_SeLi& work, QObject* parent)
    : QAbstractTableModel(parent), p_(p), work_(work) {}

// Only the top level has rows, and their count is the fixed kListRows, not the number of used
// entries.
int SendListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListRows; }
int SendListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant SendListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Rows map one to one onto work_.objs: view row 0 is list entry 1.
    const T_SeObj& o = work_.objs[index.row()];
    const int c = index.column();
    if (role == Qt::CheckStateRole && c == kColumnActive) return o.akt ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::FontRole && c == kColumnInfo) return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (role == Qt::TextAlignmentRole && c != kColumnInfo) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (c) {
        // The row number is derived from the index, not stored: row 0 shows 1.
        case kColumnRow: return index.row() + 1;
        case kColumnType: return Q(TypeCellText(p_.av.TxtList, o.typ));
        case kColumnDataKind: return o.da;
        case kColumnSys: return o.sys;
        case kColumnTelegramNumber: return o.tnr;
        case kColumnInfo: return Q(InfoPartText(o));
        default: return {};
    }
}

QVariant SendListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QTxt(p_.av.TxtList, kTextFirstHeading + section);
}

Qt::ItemFlags SendListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kColumnActive) f |= Qt::ItemIsUserCheckable;
    // The active column changes only through its check box; the columns from kColumnType on take
    // typed text.
    if (index.column() >= kColumnType) f |= Qt::ItemIsEditable;
    return f;
}

EntryCheck SendListModel::checkCell(const QModelIndex& index, const QString& text) const {
    if (!index.isValid()) return {};
    // Only a verdict: SendListTable::commitData decides from it whether the text goes on to
    // setData.
    return CheckListCell(p_.av.TxtList, index.column(), S(text), work_.objs[index.row()]);
}

bool SendListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    T_SeObj& o = work_.objs[index.row()];
    const int c = index.column();
    if (c == kColumnActive && role == Qt::CheckStateRole) {
        // A toggled check box writes akt as 1 or 0; any other role, or a text the rule refuses,
        // returns false and leaves the row alone.
        o.akt = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole || !SetListCell(p_.av.TxtList, c, S(value.toString()), o)) {
        return false;
    }
    // The information part's text depends on the type and length code.
    rowsChanged(index.row() + 1, index.row() + 1);
    return true;
}

void SendListModel::rowsChanged(int from, int to) {
    // Turns 1-based rows into indices across all columns: rowsChanged(5, 7) refreshes view rows
    // 4..6, columns 0..kColumns-1.
    emit dataChanged(index(from - 1, 0), index(to - 1, kColumns - 1));
}

// Cells are typed into a plain line of the rule's length, whatever they hold.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(SendListTable* table) : QStyledItemDelegate(table), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("cellEditor"));
        e->setFrame(false);
        // The rule's length caps typing, so text never grows past what the cell can hold.
        e->setMaxLength(ListCellChars(index.column()));
        // Records the editor and its cell so commitData checks this editor's text against the
        // right row.
        table_->editor_ = e;
        table_->editing_ = index;
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Reached only after SendListTable::commitData has passed the text.
        if (auto* e = qobject_cast<QLineEdit*>(editor)) model->setData(index, e->text(), Qt::EditRole);
    }

private:
    SendListTable* table_;
};

SendListTable::SendListTable(SendListModel* model) : model_(model) {
    setObjectName(QStringLiteral("tbObj"));
    setModel(model);
    setItemDelegate(new CellDelegate(this));
}

QLineEdit* SendListTable::cellEditor() const { return editor_; }

void SendListTable::commitData(QWidget* editor) {
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (e && e == editor_) {
        const EntryCheck c = model_->checkCell(editing_, e->text());
        // Written even when empty, which clears an earlier refusal so closeEditor will let the
        // editor close.
        e->setProperty(kErrorProperty, Q(c.error));
        MarkInvalid(e, !c.ok);
        // A refused text never reaches setData; the row keeps its old value.
        if (!c.ok) {
            emit cellRefused(Q(c.error));
            return;
        }
    }
    QTableView::commitData(editor);
}

void SendListTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool refused = editor && !editor->property(kErrorProperty).toString().isEmpty();
    // RevertModelCache, from dropEdit, closes even a refused editor and throws away its text.
    if (refused && hint != QAbstractItemDelegate::RevertModelCache) {
        // The cell keeps its editor and the focus until its text is mended or dropped.
        QPointer<QWidget> keep(editor);
        // Deferred to the next event loop pass so the view finishes its own handling first; the
        // cell is then made current again without changing the selection. The QPointer covers an
        // editor deleted meanwhile.
        QTimer::singleShot(0, this, [this, keep] {
            if (!keep || !isVisible()) return;
            if (editing_.isValid() && currentIndex() != editing_)
                selectionModel()->setCurrentIndex(editing_, QItemSelectionModel::NoUpdate);
            keep->setFocus(Qt::OtherFocusReason);
            emit cellRefused(keep->property(kErrorProperty).toString());
        });
        return;
    }
    // A commit the delegate queued may still reach a closed editor: it is no longer checked.
    if (editor == editor_) editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

bool SendListTable::commitEdit() {
    if (!editor_) return true;
    QLineEdit* editor = editor_;
    commitData(editor);
    // commitData has just set the property, so a non-empty value means this text was refused.
    if (!editor->property(kErrorProperty).toString().isEmpty()) {
        editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The property is empty here, so closeEditor closes the editor normally.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void SendListTable::dropEdit() {
    if (!editor_) return;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace vt8::ui
