#pragma once
// The send list editor: a non-modal, resizable window on a working copy of
// one send list slot: the sending header above, the table of 400 rows below,
// rows cut, copied and pasted through the clipboard, and the cursor moving
// along while the list is sent.
#include <QPoint>

#include "core/app/program.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vt8::ui {

class SendListModel;
class SendListTable;

class SendListEditor : public FormDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 320;
    static constexpr int kMaxWidth = 520;
    static constexpr int kMinHeight = 240;

    // Resets the slot and takes the working copy of slot 1..12; the send
    // engine's progress of this list reaches the editor while it is open.
    SendListEditor(QWidget* mainWindow, Program& p, int slot);
    ~SendListEditor() override;

    int slot() const { return slot_; }
    const T_SeLi& work() const { return work_; }
    SendListTable* table() const { return table_; }

    void sendNow();
    bool storeAndClose();
    void escape();
    // Rows through the system clipboard; paste inserts at the active row.
    void copyRows();
    void cutRows();
    void pasteRows();
    // One completed send step of the list.
    void progress();
    // Where the type picker opens: left of the type column, 10 below the top.
    QPoint typePickerPlace() const;
    void pickType();
    bool loadFile(const QString& file);
    bool saveFile(const QString& file);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The editor is gone for the program: once, on closing or destruction.
    void finish();
    // Esc and the close button: true when nothing changed or the user lets the changes go.
    bool mayClose();
    void showHeader();
    void storeHeader();
    bool validateAll();
    void store();
    void setActiveCell(int row, int column);
    void showCellHint();
    // The first contiguous run of selected rows (1-based); false when none.
    bool selectedRun(int& first, int& last) const;

    Program& p_;
    int slot_;
    T_SeLi work_;
    bool shown_ = false;
    bool closing_ = false;
    bool finished_ = false;

    QLineEdit* sfBez_;
    QComboBox* cbAnst_;
    QLineEdit* sfMin_;
    QLineEdit* sfAnstTNr_;
    QComboBox* cbAnstDa_;
    QLineEdit* sfAnstByte_;
    QLineEdit* sfAnzT_;
    QLineEdit* sfSend_;
    QLineEdit* sfAnzO_;
    QLineEdit* sfWZt_;
    QComboBox* cbStNr_;
    SendListModel* model_;
    SendListTable* table_;
    QPushButton* btnOK_;
    QMenu* editMenu_;
    QMenu* fileMenu_;
};

}  // namespace vt8::ui
