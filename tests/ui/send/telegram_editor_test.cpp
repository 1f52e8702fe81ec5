/*
 * Exercises the send-telegram editor: switching types turns the payload between bit and byte text
 * without loss, the tab order, refused field entries with their hint and red mark, free payloads
 * stored as typed, the byte field's range, the type list in direct mode, the short types' station
 * label, Esc asking only after a change, and the rule that one send editor is open at a time.
 * ParaSeTeLi is 1 while a telegram editor is open, 2 while a list editor is open and 0 after
 * closing.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "core/app/send_editing.h"
#include "core/send/send_field_rules.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_commands.h"
#include "ui/send/send_list_editor.h"
#include "ui/send/send_telegram_editor.h"
#include "ui/send/send_editors_fixture.h"

namespace vt8::test {
namespace {

using TelegramEditor = SendEditorTest;

// A programmatic setCurrentIndex does not emit activated, so it is emitted here to run the
// editor's type change.
void ChooseType(ui::SendTelegramEditor* e, int t) {
    e->typeList()->setCurrentIndex(t);
    emit e->typeList()->activated(t);
}

// The editor shown and active, keys going where the focus is, as a user has it.
void Activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}
void Key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
}
// Selecting all first makes the typed text replace the field's content rather than add to it.
void Type(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->selectAll();
    QTest::keyClicks(w, text);
}
std::string Text(const QPlainTextEdit* t) { return ui::S(t->toPlainText()); }

TEST_F(TelegramEditor, BitsOfTheBuiltTelegramThenTheSameBytes) {
    T_SeTe expected = p->seTe.te[2];
    // The expected payload is built by the engine from a copy of telegram slot 3 (index 2); after
    // the round trip through bits and bytes, the same bits must be stored.
    ASSERT_TRUE(TakeEnginePayload(*p, expected));
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(p->av.ParaSeTeLi, 1);
    ChooseType(e, kTypeBits);
    EXPECT_FALSE(e->textArea()->toPlainText().isEmpty());
    EXPECT_EQ(ui::S(e->textArea()->toPlainText()), BitPayloadText(expected));
    ChooseType(e, kTypeBytes);
    EXPECT_EQ(ui::S(e->textArea()->toPlainText()), BytePayloadText(expected));
    e->storeAndClose();
    QApplication::processEvents();
    EXPECT_EQ(p->seTe.te[2].anz, expected.anz);
    EXPECT_EQ(std::memcmp(p->seTe.te[2].daten, expected.daten, static_cast<size_t>(expected.anz / 8)), 0);
    EXPECT_EQ(p->av.ParaSeTeLi, 0);
    EXPECT_TRUE(p->av.setelisav);
}

TEST_F(TelegramEditor, TypesSwitchedByKeysKeepThePayloadBitForBit) {
    T_SeTe built = p->seTe.te[2];
    ASSERT_TRUE(TakeEnginePayload(*p, built));
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 3);
    Activate(e);
    QComboBox* types = e->typeList();
    types->setFocus();
    // End picks bytes, and the type change moves the focus on to the text area; Backtab returns to
    // the type list.
    Key(Qt::Key_End);  // bytes, the last type in direct mode
    ASSERT_EQ(types->currentIndex(), kTypeBytes);
    EXPECT_EQ(QApplication::focusWidget(), e->textArea()) << "the type change moves on to the text area";
    EXPECT_EQ(Text(e->textArea()), BytePayloadText(built));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), types);
    Key(Qt::Key_Up);  // bits
    ASSERT_EQ(types->currentIndex(), kTypeBits);
    EXPECT_EQ(Text(e->textArea()), BitPayloadText(built)) << "one line per byte, not per bit";
    // Bits text has one line per byte, so anz / 8 blocks.
    EXPECT_EQ(e->textArea()->blockCount(), built.anz / 8);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(e->textArea()), BytePayloadText(built)) << "and back, byte for byte";

    // What is typed goes along: nine bits are the bytes B3 01.
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Up);
    // Nine bits: the first eight, 1011 0011, give 0xB3 and the ninth gives 0x01, so the bytes view
    // reads "B3 01 " and stores 16 bits.
    Type(e->textArea(), "1011 0011 1");
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(e->textArea()), "B3 01 ");
    ASSERT_TRUE(e->storeAndClose());
    QApplication::processEvents();
    EXPECT_EQ(p->seTe.te[2].def.obj.typ, kTypeBytes);
    EXPECT_EQ(p->seTe.te[2].anz, 16);
    EXPECT_EQ(p->seTe.te[2].daten[0], 0xB3);
    EXPECT_EQ(p->seTe.te[2].daten[1], 0x01);
}

TEST_F(TelegramEditor, TabGoesFromTheMinutesToTheTriggerTelegramAndItsDataKind) {
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
    Activate(e);
    e->field("sfBez")->setFocus();
    // Tab order from the name field, across the trigger fields and on to the type and station
    // fields.
    for (const char* next : {"cbAnst", "sfMin", "sfAnstTNr", "cbAnstDa", "sfAnstByte", "sfAnzT", "sfSend", "sfWZt",
                             "cbTelTyp", "cbStNr", "sfTge", "sfTfk"}) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }
    e->close();
}

TEST_F(TelegramEditor, ABadEntrySaysWhyAndKeepsTheFocusAndOkWaits) {
    const T_SeTe before = p->seTe.te[4];
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 5);
    Activate(e);
    struct Case {
        const char* field;
        const FieldRule& rule;
        const char* text;
    };
    // Each case is refused: 256 is above a byte, "xyz" is no number, 258 is out of range for the
    // minute and 1024 for the telegram number.
    const Case cases[] = {{"sfB1", kRuleInfoBytes[0], "256"},
                          {"sfB1", kRuleInfoBytes[0], "xyz"},
                          {"sfMin", kRuleTelegramMinute, "258"},
                          {"sfTelNr", kRuleTelegramNumber, "1024"}};
    for (const Case& c : cases) {
        QLineEdit* f = e->field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        Type(f, c.text);
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f) << c.field << " " << c.text;
        EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), CheckEntry(p->av, c.rule, c.text).error);
        EXPECT_TRUE(f->property("vt8invalid").toBool()) << "marked red";
        EXPECT_FALSE(e->storeAndClose());
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f);
        // After each refused case, "7" is accepted and lets the focus go, so every field checked
        // ends up holding 7.
        Type(f, "7");
        Key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), f) << "a good entry lets the focus go";
        EXPECT_FALSE(f->property("vt8invalid").toBool());
    }
    // Nothing is written into the slot while the editor is open; only the final store puts the 7s
    // in.
    EXPECT_EQ(std::memcmp(&before.def.obj, &p->seTe.te[4].def.obj, sizeof before.def.obj), 0);
    ASSERT_TRUE(e->storeAndClose());
    QApplication::processEvents();
    EXPECT_EQ(p->seTe.te[4].def.obj.b[0], 7);
    EXPECT_EQ(p->seTe.te[4].def.min, 7);
}

TEST_F(TelegramEditor, FreePayloadsAreStoredAsTyped) {
    p->ap.prot = 0;  // the impulse sequence is offered in the interface modes
    struct Case {
        int type;
        const char* text;
        int anz;
        std::vector<uint8_t> bytes;
    };
    // "1011" is four bits giving 0x0B; a newline separates bits like a space does; "a 1f3" is read
    // as 0A, 1F and 03, 24 bits.
    const Case cases[] = {
        {kTypeBits, "1011", 4, {0x0B}},
        {kTypeBits, "1011 0011\n1", 9, {0xB3, 0x01}},
        {kTypeBytes, "a 1f3", 24, {0x0A, 0x1F, 0x03}},
    };
    for (const Case& c : cases) {
        ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
        ChooseType(e, c.type);
        e->textArea()->setPlainText(c.text);
        ASSERT_TRUE(e->storeAndClose());
        QApplication::processEvents();
        const T_SeTe& s = p->seTe.te[0];
        EXPECT_EQ(s.def.obj.typ, c.type) << c.text;
        EXPECT_EQ(s.anz, c.anz) << c.text;
        EXPECT_EQ(std::vector<uint8_t>(s.daten, s.daten + c.bytes.size()), c.bytes) << c.text;
    }

    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
    ChooseType(e, kTypeImpulses);
    // Three impulses, stored as 16-bit values: the first carries 0x4000 and the second does not,
    // and "12,5" with its decimal comma appears as 1250 in the third's low bits beside 0x0800 and
    // 3 << 12.
    e->textArea()->setPlainText("1 0 12,5");
    ASSERT_TRUE(e->storeAndClose());
    QApplication::processEvents();
    const T_SeTe& s = p->seTe.te[0];
    ASSERT_EQ(s.anz, 3);
    uint16_t v[3];
    std::memcpy(v, s.daten, sizeof v);
    EXPECT_TRUE(v[0] & 0x4000);
    EXPECT_FALSE(v[1] & 0x4000);
    EXPECT_TRUE(v[2] & 0x0800);
    EXPECT_EQ(v[2] & 0x3FFF, 0x0800 | (3 << 12) | 1250);
}

TEST_F(TelegramEditor, ByteFieldTakes255AndRefuses256) {
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 5);
    QLineEdit* b1 = e->byteField(0);
    b1->setText("255");
    // An accepted byte is rewritten in the entry's own format; a refused one stays as typed and
    // blocks storing, leaving 255 in the slot.
    emit b1->editingFinished();
    EXPECT_EQ(ui::S(b1->text()), ByteEntryText(p->av, 255));
    ASSERT_TRUE(e->storeAndClose());
    QApplication::processEvents();
    EXPECT_EQ(p->seTe.te[4].def.obj.b[0], 255);

    e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 5);
    e->byteField(0)->setText("256");
    emit e->byteField(0)->editingFinished();
    EXPECT_EQ(e->byteField(0)->text(), "256");
    EXPECT_FALSE(e->storeAndClose());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(p->seTe.te[4].def.obj.b[0], 255);
    // No editingFinished is emitted here, yet storing takes 7, so the field is read again when
    // storing.
    e->byteField(0)->setText("7");
    EXPECT_TRUE(e->storeAndClose());
    QApplication::processEvents();
    EXPECT_EQ(p->seTe.te[4].def.obj.b[0], 7);
}

TEST_F(TelegramEditor, DirectModeEndsTheTypeListAtBytes) {
    p->seTe.te[0].def.obj.typ = kTypeImpulses;
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
    // In direct mode (prot 2 from the fixture) the list ends at bytes, and a stored impulse type
    // shows as entry 0.
    EXPECT_EQ(e->typeList()->count(), kTypeBytes + 1);
    EXPECT_EQ(ui::S(e->typeList()->itemText(kTypeBytes)), Txt(p->av.TxtList, 128));
    EXPECT_EQ(e->typeList()->currentIndex(), 0);
    e->close();
}

TEST_F(TelegramEditor, ShortTelegramTypesRenameTheStationField) {
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
    // A short type relabels the station field and hides byte field 0; type 3 restores both.
    ChooseType(e, kTypeShortA);
    EXPECT_EQ(ui::S(e->stationLabel()->text()), Txt(p->av.TxtList, 245));
    EXPECT_TRUE(e->byteField(0)->isHidden());
    ChooseType(e, 3);
    EXPECT_EQ(ui::S(e->stationLabel()->text()), Txt(p->av.TxtList, 140));
    EXPECT_FALSE(e->byteField(0)->isHidden());
}

TEST_F(TelegramEditor, EscAsksOnlyWhenSomethingChanged) {
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 2);
    QTest::keyClick(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(p->av.ParaSeTeLi, 0);

    e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 2);
    e->byteField(0)->setText("1");
    // The two answers are used in turn: No to the first Esc keeps the editor open, Yes to the
    // second closes it without storing, so setelisav stays false.
    answers = {NoticeAnswer::No, NoticeAnswer::Yes};
    QTest::keyClick(e, Qt::Key_Escape);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], Txt(p->av.TxtList, 1165));
    EXPECT_TRUE(e->isVisible());
    QTest::keyClick(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(p->av.ParaSeTeLi, 0);
    EXPECT_FALSE(p->av.setelisav);
}

TEST_F(TelegramEditor, OneEditorAtATime) {
    int viewStates = 0;
    p->window.viewState = [&] { ++viewStates; };
    ui::SendListEditor* list = ui::EditSendListCommand(mainWindow.get(), *p, 4);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(p->av.ParaSeTeLi, 2);
    // While the list editor is open, a telegram editor is refused, and asking for list 7 gives
    // back the open editor for slot 4.
    EXPECT_EQ(ui::EditSendTelegramCommand(mainWindow.get(), *p, 1), nullptr);
    EXPECT_EQ(p->av.ParaSeTeLi, 2);
    EXPECT_EQ(ui::EditSendListCommand(mainWindow.get(), *p, 7), list);  // the open one, slot 4
    EXPECT_EQ(list->slot(), 4);
    list->close();
    QApplication::processEvents();
    EXPECT_EQ(p->av.ParaSeTeLi, 0);
    // viewState runs once on opening and once on closing.
    EXPECT_EQ(viewStates, 2);  // opened, closed: the filter shortcut follows

    ui::SendTelegramEditor* te = ui::EditSendTelegramCommand(mainWindow.get(), *p, 1);
    EXPECT_EQ(ui::EditSendListCommand(mainWindow.get(), *p, 1), nullptr);
    EXPECT_EQ(p->av.ParaSeTeLi, 1);
    int captions = 0;
    p->window.actionCaptions = [&] { ++captions; };
    te->storeAndClose();
    QApplication::processEvents();
    // Storing the telegram editor runs actionCaptions once.
    EXPECT_EQ(captions, 1);
}

}  // namespace
}  // namespace vt8::test
