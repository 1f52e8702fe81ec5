#pragma once
// What both send editors share: the entry fields with their ranges and
// byte entry, the file dialog filter of telegram and list files, the name
// field, and the bookkeeping of the one editor that may be open.
#include <QLineEdit>
#include <QString>
#include <string>

#include "core/app/program.h"

class QComboBox;
class QLabel;
class QWidget;

namespace vt8::ui {

// An integer entry field of `digits` digits with the range lo..hi.
QLineEdit* IntField(int digits, int lo, int hi);
// The value of an integer field, nothing when empty or out of its range.
std::optional<int> IntValue(const QLineEdit* e);
void SetIntValue(QLineEdit* e, int value);

// A byte entry field (8 characters): on leaving, an accepted text is shown
// again as a bit pattern; a refused one stays as typed and is marked.
QLineEdit* ByteField(const Program& p);
std::optional<int> ByteValue(const Program& p, const QLineEdit* e);
void SetByteValue(const Program& p, QLineEdit* e, int value);

// The first field among `fields` that holds no valid value, or null.
// Integer fields check their range, byte fields their byte entry.
QLineEdit* FirstInvalidField(const Program& p, const QList<QLineEdit*>& fields);

// The filter of the open and save dialogs from catalogue text 1379
// (pairs of description and pattern separated by "|").
QString FileDialogFilter(const TextList& texts);
// The proposed file name: the text of `nameText` followed by the slot,
// with the telegram files' extension, in the data folder.
QString ProposedFile(const Program& p, int nameText, int slot);

// The name of a definition (ANSI short string) as text and back.
QString DefinitionName(const T_SeDef& d);
void SetDefinitionName(T_SeDef& d, const QString& name);

// The station list of a definition: the stations of its channel and the
// broadcast station, each with a blank before it; a station index out of
// range becomes 0.
void FillStationList(Program& p, QComboBox* c, T_SeDef& d);

// An editor opens or closes: ParaSeTeLi is set and the main window told
// (its view state refresh gives aAFilter its shortcut back or takes it).
void EditorOpened(Program& p, int which);
void EditorClosed(Program& p);

// Places an editor beside the main window: left at the main window's
// right edge unless that leaves the screen, top 50 below the main window's.
void PlaceEditor(QWidget* editor, const QWidget* mainWindow);

}  // namespace vt8::ui
