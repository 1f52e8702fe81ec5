#pragma once
// The send telegram editor: a non-modal window on a working copy of one send
// telegram slot. The header fields or, for bit, byte and impulse telegrams,
// a text area for the payload; Send stores and starts, OK stores, Cancel
// and Esc drop the changes (Esc asks first when there are any).
#include <QList>

#include "core/app/program.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vt8::ui {

class SendTelegramEditor : public FormDialog {
    Q_OBJECT
public:
    // Resets the slot's send state and takes the working copy of slot 1..12.
    SendTelegramEditor(QWidget* mainWindow, Program& p, int slot);
    ~SendTelegramEditor() override;

    int slot() const { return slot_; }
    const T_SeTe& work() const { return work_; }

    // The buttons and key handling, callable from tests as a user would.
    void sendNow();
    bool storeAndClose();
    void escape();
    // Loads a telegram file into the working copy / stores and saves to a file.
    bool loadFile(const QString& file);
    bool saveFile(const QString& file);

    QComboBox* typeList() const { return cbTelTyp_; }
    QPlainTextEdit* textArea() const { return memo_; }
    QLineEdit* byteField(int i) const { return b_[i]; }
    QLabel* stationLabel() const { return lblStNr_; }
    QMenu* fileMenu() const { return fileMenu_; }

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
    void showRecord();
    void typeChange();
    void fillTextArea(int t);
    void readTextArea(int t);
    void storeControls();
    bool checkFields();
    void store();
    QList<QLineEdit*> fields() const;

    Program& p_;
    int slot_;
    T_SeTe work_;
    int previousType_ = -1;
    bool shown_ = false;
    bool closing_ = false;
    bool finished_ = false;
    uint32_t openTick_;

    QLineEdit* sfBez_;
    QComboBox* cbAnst_;
    QLineEdit* sfMin_;
    QLineEdit* sfAnstTNr_;
    QComboBox* cbAnstDa_;
    QLineEdit* sfAnstByte_;
    QLineEdit* sfAnzT_;
    QLineEdit* sfSend_;
    QLineEdit* sfWZt_;
    QComboBox* cbTelTyp_;
    QStackedWidget* stack_;
    QWidget* fieldsPage_;
    QPlainTextEdit* memo_;
    QLabel* lblStNr_;
    QComboBox* cbStNr_;
    QLineEdit* sfTge_;
    QLabel* lblTfk_;
    QLineEdit* sfTfk_;
    QLineEdit* sfUeb_;
    QComboBox* cbDa_;
    QLineEdit* sfSys_;
    QLineEdit* sfTelNr_;
    QLineEdit* sfLg_;
    QLineEdit* b_[9];
    QComboBox* cbShft_;
    QList<QWidget*> groupB_;
    QList<QWidget*> bytesFrom3_;
    QList<QWidget*> bytesFrom6_;
    QMenu* fileMenu_;
};

}  // namespace vt8::ui
