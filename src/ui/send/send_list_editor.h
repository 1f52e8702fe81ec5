#pragma once
// The send list editor: a non-modal, resizable window on a working copy of
// one send list slot: the sending header above, the table of 400 rows below,
// rows cut, copied and pasted through the clipboard, and the cursor moving
// along while the list is sent.
#include <QPoint>

#include "ui/send/send_editor_base.h"

class QMenu;

namespace vt8::ui {

class SendListModel;
class SendListTable;

class SendListEditor : public SendEditorBase {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 320;
    static constexpr int kMaxWidth = 520;
    static constexpr int kMinHeight = 240;

    // Resets the slot and takes the working copy of slot 1..12; the send
    // engine's progress of this list reaches the editor while it is open.
    SendListEditor(QWidget* mainWindow, Program& p, int slot);
    ~SendListEditor() override;

    const T_SeLi& work() const { return work_; }
    SendListTable* table() const { return table_; }

    void sendNow() override;
    // Rows through the system clipboard; paste inserts at the active row.
    void copyRows();
    void cutRows();
    void pasteRows();
    // One completed send step of the list.
    void progress();
    // Where the type picker opens: left of the type column, 10 below the top.
    QPoint typePickerPlace() const;
    void pickType();
    bool loadFile(const QString& file) override;
    bool saveFile(const QString& file) override;

    QSize sizeHint() const override;

protected:
    void store() override;
    bool changed() override;
    bool valid() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showListHeader();
    void storeListHeader();
    void setActiveCell(int row, int column);
    void showCellHint();
    // The first contiguous run of selected rows (1-based); false when none.
    bool selectedRun(int& first, int& last) const;

    T_SeLi work_;
    bool firstShow_ = true;

    QLineEdit* sfAnzO_;
    SendListModel* model_;
    SendListTable* table_;
    QMenu* editMenu_;
};

}  // namespace vt8::ui
