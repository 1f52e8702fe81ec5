#pragma once
// The send telegram editor: a non-modal window on a working copy of one send
// telegram slot. The header fields or, for bit, byte and impulse telegrams,
// a text area for the payload; Send stores and starts, OK stores, Cancel
// and Esc drop the changes (Esc asks first when there are any).
#include <QList>

#include "ui/send/send_editor_base.h"

class QPlainTextEdit;
class QStackedWidget;

namespace vt8::ui {

class SendTelegramEditor : public SendEditorBase {
    Q_OBJECT
public:
    // Resets the slot's send state and takes the working copy of slot 1..12.
    SendTelegramEditor(QWidget* mainWindow, Program& p, int slot);

    const T_SeTe& work() const { return work_; }

    void sendNow() override;
    // Loads a telegram file into the working copy / stores and saves to a file.
    bool loadFile(const QString& file) override;
    bool saveFile(const QString& file) override;

    QComboBox* typeList() const { return cbTelTyp_; }
    QPlainTextEdit* textArea() const { return memo_; }
    QLineEdit* byteField(int i) const { return b_[i]; }
    QLabel* stationLabel() const { return lblStNr_; }

protected:
    void store() override;
    bool changed() override;
    bool valid() override;
    bool menuAllowed() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showRecord();
    // The type chosen in the list takes effect: once per change, however
    // many ways (choice, leaving the list, storing) reach it.
    void typeChange();
    void storeControls();

    T_SeTe work_;
    int previousType_ = -1;
    // The free type whose text the text area holds (-1: none).
    int areaType_ = -1;
    bool inTypeChange_ = false;
    uint32_t openTick_;

    QComboBox* cbTelTyp_;
    QStackedWidget* stack_;
    QWidget* fieldsPage_;
    QPlainTextEdit* memo_;
    QLabel* lblStNr_;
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
};

}  // namespace vt8::ui
