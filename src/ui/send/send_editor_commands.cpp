/*
 * Opens or raises the send editors so that at most one of either kind is visible. OpenEditor looks
 * for a visible direct child of the main window of the requested class. A visible editor of the
 * other kind is raised and the command returns null. An open editor of the same kind is raised and
 * returned unchanged, even when it shows a different slot.
 */
#include "ui/send/send_editor_commands.h"

#include <QWidget>

#include "core/send/send_records.h"
#include "ui/send/send_list_editor.h"
#include "ui/send/send_telegram_editor.h"

namespace vt8::ui {

namespace {

void ToFront(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

// The open editor of a kind: a child of the main window (closed ones are
// deleted when they close).
template <class Editor>
Editor* OpenEditor(QWidget* mainWindow) {
    if (!mainWindow) return nullptr;
    // Only visible editors count, since a closed one may still exist until it is deleted.
    for (Editor* e : mainWindow->findChildren<Editor*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible()) return e;
    return nullptr;
}

}  // namespace

SendTelegramEditor* EditSendTelegramCommand(QWidget* mainWindow, Program& p, int slot) {
    // Slots outside 1..kSendSlots do nothing.
    if (slot < 1 || slot > kSendSlots) return nullptr;
    if (SendListEditor* list = OpenEditor<SendListEditor>(mainWindow)) {
        ToFront(list);
        return nullptr;
    }
    SendTelegramEditor* e = OpenEditor<SendTelegramEditor>(mainWindow);
    if (!e) e = new SendTelegramEditor(mainWindow, p, slot);
    ToFront(e);
    return e;
}

SendListEditor* EditSendListCommand(QWidget* mainWindow, Program& p, int slot) {
    if (slot < 1 || slot > kSendSlots) return nullptr;
    if (SendTelegramEditor* te = OpenEditor<SendTelegramEditor>(mainWindow)) {
        ToFront(te);
        return nullptr;
    }
    SendListEditor* e = OpenEditor<SendListEditor>(mainWindow);
    if (!e) e = new SendListEditor(mainWindow, p, slot);
    ToFront(e);
    return e;
}

}  // namespace vt8::ui
