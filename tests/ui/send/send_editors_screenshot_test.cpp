/*
 * Takes screenshots of the telegram editor, its bits view, the send-list editor and the type
 * picker in both languages and both palettes, and only when VANTOR8_SCREENSHOTS is set. Each pass
 * closes the editors it opened before the next one opens.
 */
#include <QApplication>
#include <QComboBox>
#include <QStyle>

#include "ui/send/send_editor_commands.h"
#include "ui/send/send_list_editor.h"
#include "ui/send/send_telegram_editor.h"
#include "ui/send/type_picker.h"
#include "ui/send/send_editors_fixture.h"

namespace vt8::test {
namespace {

using SendEditorPictures = SendEditorTest;

TEST_F(SendEditorPictures, BothEditorsAndThePickerInBothLanguages) {
    if (!std::getenv("VANTOR8_SCREENSHOTS")) GTEST_SKIP() << "VANTOR8_SCREENSHOTS names no folder";
    for (const int language : {0, 1}) {
        UseLanguage(language);
        // Prepare runs again after the language switch, so the send definitions are built from the
        // texts now loaded.
        Prepare();
        const std::string lang = language == 0 ? "-ger" : "-usa";
        // Odd rows active and even rows inactive, so the list picture shows both states.
        for (int r = 1; r <= 6; ++r) p->seLi.li[0].objs[r - 1].akt = r % 2;
        InBothPalettes([&](const std::string& palette) {
            ui::SendTelegramEditor* te = ui::EditSendTelegramCommand(mainWindow.get(), *p, 5);
            QApplication::processEvents();
            Screenshot(te, "send-telegram-editor" + lang + palette);
            te->typeList()->setCurrentIndex(77);
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // make the editor switch its view to type 77.
            emit te->typeList()->activated(77);
            QApplication::processEvents();
            Screenshot(te, "send-telegram-editor-bits" + lang + palette);
            // Only one send editor may be open at a time, so the telegram editor is closed before
            // the list editor is opened.
            te->storeAndClose();
            QApplication::processEvents();

            ui::SendListEditor* li = ui::EditSendListCommand(mainWindow.get(), *p, 1);
            QApplication::processEvents();
            Screenshot(li, "send-list-editor" + lang + palette);
            ui::TypePicker picker(nullptr, p->av.TxtList, 400, 60, 12);
            picker.resize(ui::TypePicker::kWidth, 420);
            picker.show();
            QApplication::processEvents();
            Screenshot(&picker, "type-picker" + lang + palette);
            picker.close();
            li->storeAndClose();
            QApplication::processEvents();
        });
    }
}

}  // namespace
}  // namespace vt8::test
