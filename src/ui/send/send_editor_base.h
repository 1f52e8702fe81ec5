#pragma once
// What the send telegram editor and the send list editor share: the window
// on a working copy of one slot beside the main window, the sending header's
// fields with the engine's rules, the Send, OK, Cancel and Help buttons, the
// load and save menu, Esc and the close button that ask before changes are
// dropped, and the bookkeeping of the one editor that may be open.
#include <QString>

#include "core/app/program.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vt8::ui {

class SendEditorBase : public FormDialog {
    Q_OBJECT
public:
    int slot() const { return slot_; }
    QMenu* fileMenu() const { return fileMenu_; }
    // An entry field of the editor by its name (the rule's: "sfMin", "sfB1").
    QLineEdit* field(const char* name) const;

    // The buttons and keys, callable as a user would.
    virtual void sendNow() = 0;
    bool storeAndClose();
    void escape();
    virtual bool loadFile(const QString& file) = 0;
    virtual bool saveFile(const QString& file) = 0;

protected:
    // Catalogue texts that tell the two editors apart.
    struct Texts {
        int caption;   // + slot + text 1189
        int load;      // menu item and dialog title
        int save;
        int fileName;  // proposed file name + slot
        int sends;     // label of the repetitions
    };
    // `which`: ParaSeTeLi while open (1 telegram editor, 2 list editor).
    SendEditorBase(QWidget* mainWindow, Program& p, int slot, int which, const Texts& texts);
    ~SendEditorBase() override;

    // The sending header in rows of `g` from row 0: name; trigger kind and
    // minutes; trigger telegram number and data kind; trigger byte and
    // repetitions; sender. Returns the row of the sender, whose right half
    // is the caller's.
    int addHeader(QGridLayout* g, const FieldRule& minutes);
    // An entry field with its label (text n, hint n + 1), checked by `rule`.
    QLineEdit* ruleField(const FieldRule& rule);
    QLabel* fieldLabel(QLineEdit* e, int n);
    // Send, OK, Cancel, Help, and the load/save menu (also the context menu).
    void addButtons(int helpContext);

    // Shared fields to and from the definition; the station list is filled
    // for the channel of d.send.
    void showHeader(T_SeDef& d);
    void storeHeader(T_SeDef& d);
    void fillStations(T_SeDef& d);
    // A field's value by its rule; `keep` when the field holds none.
    int32_t value(const QLineEdit* e, const FieldRule& rule, int32_t keep) const;
    void setValue(QLineEdit* e, const FieldRule& rule, int32_t v);

    // Stores the controls into the working copy and the slot.
    virtual void store() = 0;
    // Whether the controls differ from the slot (Esc, the close button).
    virtual bool changed() = 0;
    // Whether every field and cell is valid; the first bad one says why.
    virtual bool valid() = 0;
    // Whether Shift+F10 opens the load/save menu now.
    virtual bool menuAllowed() const { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    Program& p_;
    int slot_;
    QLineEdit* sfBez_ = nullptr;
    QComboBox* cbAnst_ = nullptr;
    QLineEdit* sfMin_ = nullptr;
    QLineEdit* sfAnstTNr_ = nullptr;
    QComboBox* cbAnstDa_ = nullptr;
    QLineEdit* sfAnstByte_ = nullptr;
    QLineEdit* sfAnzT_ = nullptr;
    QLineEdit* sfSend_ = nullptr;
    QLineEdit* sfWZt_ = nullptr;
    QComboBox* cbStNr_ = nullptr;
    QPushButton* btnSend_ = nullptr;
    QPushButton* btnOK_ = nullptr;

private:
    // The editor is gone for the program: once, on closing or destruction.
    void finish();
    bool mayClose();

    const FieldRule* minutes_ = nullptr;
    Texts texts_;
    QMenu* fileMenu_ = nullptr;
    bool closing_ = false;
    bool finished_ = false;
};

}  // namespace vt8::ui
