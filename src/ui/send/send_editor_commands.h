#pragma once
// The main window's edit commands of the send telegrams (aPaTe1..12) and the
// send lists (aPaLi1..12). Only one send editor is open at a time: while one
// is, either command brings it to the front instead. While an editor is open
// p.av.ParaSeTeLi is 1 (telegram) or 2 (list), and p.window.viewState is
// called whenever that changes, so that the main window can take the
// shortcut of aAFilter away and give it back.
#include "core/app/program.h"

class QWidget;

namespace vt8::ui {

class SendListEditor;
class SendTelegramEditor;

// Opens the send telegram editor on slot 1..12 (or brings the open editor
// of either kind to the front). Returns the telegram editor, or null when
// the list editor is open instead.
SendTelegramEditor* EditSendTelegramCommand(QWidget* mainWindow, Program& p, int slot);
// Opens the send list editor on slot 1..12 likewise.
SendListEditor* EditSendListCommand(QWidget* mainWindow, Program& p, int slot);

}  // namespace vt8::ui
