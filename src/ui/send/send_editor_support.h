#pragma once
// Small pieces both send editors use: the file dialog filter of telegram and
// list files, the name field, the station list, and the bookkeeping of the
// one editor that may be open.
#include <QString>
#include <string>

#include "core/app/program.h"

class QComboBox;

namespace vt8::ui {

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

}  // namespace vt8::ui
