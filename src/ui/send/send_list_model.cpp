#include "ui/send/send_list_model.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>

#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTextFirstHeading = 1271;

}  // namespace

SendListModel::SendListModel(Program& p, T_SeLi& work, QObject* parent)
    : QAbstractTableModel(parent), p_(p), work_(work) {}

int SendListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListRows; }
int SendListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant SendListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const T_SeObj& o = work_.objs[index.row()];
    const int c = index.column();
    if (role == Qt::CheckStateRole && c == 1) return o.akt ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::FontRole && c == 6) return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (role == Qt::TextAlignmentRole && c != 6) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (c) {
        case 0: return index.row() + 1;
        case 2: return Q(TypeCellText(p_.av.TxtList, o.typ));
        case 3: return o.da;
        case 4: return o.sys;
        case 5: return o.tnr;
        case 6: return Q(InfoPartText(o));
        default: return {};
    }
}

QVariant SendListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QTxt(p_.av.TxtList, kTextFirstHeading + section);
}

Qt::ItemFlags SendListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1) f |= Qt::ItemIsUserCheckable;
    if (index.column() >= 2) f |= Qt::ItemIsEditable;
    return f;
}

bool SendListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    T_SeObj& o = work_.objs[index.row()];
    const int c = index.column();
    if (c == 1 && role == Qt::CheckStateRole) {
        o.akt = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole && c == 2) {
        const std::optional<int> t = ReadTypeCell(p_.av.TxtList, S(value.toString()));
        if (!t) return false;
        ApplyTypeDefaults(p_.av.TxtList, o, *t);
    } else if (role == Qt::EditRole && c >= 3 && c <= 5) {
        bool ok = false;
        const int v = value.toString().trimmed().toInt(&ok);
        const int hi = c == 3 ? 3 : c == 4 ? 7 : 1023;
        if (!ok || v < 0 || v > hi) return false;
        if (c == 3) o.da = static_cast<uint8_t>(v);
        if (c == 4) o.sys = static_cast<uint8_t>(v);
        if (c == 5) o.tnr = static_cast<uint16_t>(v);
    } else if (role == Qt::EditRole && c == 6) {
        if (!ReadInfoPart(p_.av.TxtList, S(value.toString()), o)) return false;
    } else {
        return false;
    }
    // The information part's text depends on the type and length code.
    rowsChanged(index.row() + 1, index.row() + 1);
    return true;
}

void SendListModel::rowsChanged(int from, int to) {
    emit dataChanged(index(from - 1, 0), index(to - 1, kColumns - 1));
}

bool SendListTable::commitEdit() {
    if (state() != QAbstractItemView::EditingState) return true;
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !viewport()->isAncestorOf(editor)) return true;
    const bool taken = model()->setData(currentIndex(), editor->text(), Qt::EditRole);
    if (taken) closeEditor(editor, QAbstractItemDelegate::NoHint);
    return taken;
}

void SendListTable::dropEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    if (editor && viewport()->isAncestorOf(editor)) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace vt8::ui
