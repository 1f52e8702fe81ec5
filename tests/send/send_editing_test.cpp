/*
 * Tests for the editor-side send logic. They check how many telegram types the protocol offers and
 * how the list progress walks its active rows and wraps. They also check which fields count as a
 * change, that the engine payload is taken without side effects, that a free type's text area
 * converts between bits and bytes, and which stations a sender offers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/app/send_editing.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "send/send_fixtures.h"

namespace vt8 {

namespace {

using testing::MakeProgram;
using testing::Row;

}  // namespace

TEST(SendEditing, TypeListEndsAtBytesInDirectMode) {
    auto p = MakeProgram();
    p->ap.prot = 2;
    // In direct mode (prot 2) the last type is the byte type. Protocol 1 adds the impulse sequence
    // as an 80th type.
    EXPECT_EQ(TelegramTypeCount(*p), 79);  // types 0..78
    p->ap.prot = 1;
    EXPECT_EQ(TelegramTypeCount(*p), 80);  // and the impulse sequence
}

TEST(SendEditing, ProgressMovesPastTheRowsOfOneStepAndWraps) {
    auto p = MakeProgram();
    T_SeLi& slot = p->seLi.li[0];
    // Rows 1, 3, 4 and 6 (1-based) are active, and anzO = 2 rows make one step.
    for (int r : {1, 3, 4, 6}) slot.objs[r - 1] = Row(1, 12, r);
    slot.def.anzO = 2;
    slot.letzteAkt = 6;
    slot.anzAkt = 4;
    T_SeLi work = slot;
    work.aktZeile = 1;
    // From row 1 a step passes rows 1 and 3 and lands on 4. The next step passes 4 and 6, runs off
    // the end and wraps to 1.
    EXPECT_FALSE(ListProgressStep(*p, 1, work));
    EXPECT_EQ(work.aktZeile, 4);
    ListProgressStep(*p, 1, work);
    EXPECT_EQ(work.aktZeile, 1);

    // All active rows per step: past rows 3, 4, 6 and, after the wrap, 1.
    work.def.anzO = 0;
    work.anzAkt = 4;
    work.aktZeile = 3;
    ListProgressStep(*p, 1, work);
    EXPECT_EQ(work.aktZeile, 2);

    // A list without active rows ends the walk after one round.
    T_SeLi none = p->seLi.li[1];
    none.aktZeile = 7;
    ListProgressStep(*p, 2, none);
    EXPECT_EQ(none.aktZeile, 1);
}

TEST(SendEditing, ProgressTakesTheEnginesCounterBytesWhenCountersRun) {
    auto p = MakeProgram();
    T_SeLi& slot = p->seLi.li[0];
    slot.objs[0] = Row(1, 16, 1);
    slot.letzteAkt = 1;
    slot.anzAkt = 1;
    T_SeLi work = slot;
    // Only the program's slot gets the new counter byte, not the working copy.
    slot.objs[0].b[0] = 0x42;  // the engine counted on
    // With option 11 off, the step keeps the working copy's bytes and returns false. With it on,
    // the step copies the slot's counted bytes and returns true.
    p->einst.opt[11] = false;
    EXPECT_FALSE(ListProgressStep(*p, 1, work));
    EXPECT_EQ(work.objs[0].b[0], 0);
    p->einst.opt[11] = true;
    EXPECT_TRUE(ListProgressStep(*p, 1, work));
    EXPECT_EQ(work.objs[0].b[0], 0x42);
}

TEST(SendEditing, SendStateAndFocusAreNoDifference) {
    auto p = MakeProgram();
    T_SeTe work = p->seTe.te[0];
    work.def.stat = 3;
    work.def.wzEnde = 99;
    work.def.ilo = 4;
    // Send state, timer end and focus are ignored. Changing one payload bit counts as a change.
    EXPECT_FALSE(TelegramDiffers(p->seTe.te[0], work));
    work.def.obj.b[2] ^= 1;
    EXPECT_TRUE(TelegramDiffers(p->seTe.te[0], work));

    T_SeLi list = p->seLi.li[0];
    list.aktZeile = 9;
    list.anzAkt = 5;
    // The current row and the active count are ignored, but row 399's flag is compared, so the
    // comparison reaches the last row.
    EXPECT_FALSE(ListDiffers(p->seLi.li[0], list));
    list.objs[399].akt = 1;
    EXPECT_TRUE(ListDiffers(p->seLi.li[0], list));
}

TEST(SendEditing, EnginePayloadIsTheBuiltFrameAndChangesNothingElse) {
    auto p = MakeProgram();
    p->av.ofs = 4;
    p->com1.bp.st = {{5}, 1};
    T_SeTe work = p->seTe.te[0];
    work.def.shft = 1;  // building would shift the bits along
    const T_SeObj before = work.def.obj;
    const T_SendVar seBefore = p->com1.se;
    // Payload length is a whole number of bytes, and neither the definition's object nor the
    // channel's send variables change.
    ASSERT_TRUE(TakeEnginePayload(*p, work));
    EXPECT_GT(work.anz, 0);
    EXPECT_EQ(work.anz % 8, 0);
    EXPECT_EQ(std::memcmp(&before, &work.def.obj, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&seBefore.te, &p->com1.se.te, sizeof seBefore.te), 0);

    // Without a channel there is nothing to build from, so no payload is taken.
    work.def.send = 0;  // no channel
    EXPECT_FALSE(TakeEnginePayload(*p, work));
}

TEST(SendEditing, TheTextAreaOfAFreeTypeKeepsThePayloadAcrossTypes) {
    auto p = MakeProgram();
    p->av.ofs = 4;
    p->com1.bp.st = {{5}, 1};
    T_SeTe built = p->seTe.te[2];
    ASSERT_TRUE(TakeEnginePayload(*p, built));
    // From an ordinary type: the telegram the engine would build.
    T_SeTe work = p->seTe.te[2];
    // Switching from an ordinary type shows the engine-built frame, and switching from bits to
    // bytes and back again gives the same bit text.
    const std::string bits = TextAreaForType(*p, work, -1, "", kTypeBits);
    EXPECT_EQ(bits, BitPayloadText(built));
    work.def.obj.typ = kTypeBits;
    const std::string bytes = TextAreaForType(*p, work, kTypeBits, bits, kTypeBytes);
    EXPECT_EQ(bytes, BytePayloadText(built));
    work.def.obj.typ = kTypeBytes;
    EXPECT_EQ(TextAreaForType(*p, work, kTypeBytes, bytes, kTypeBits), bits) << "and back, bit for bit";
    EXPECT_EQ(work.anz, built.anz);
    EXPECT_EQ(std::memcmp(work.daten, built.daten, static_cast<size_t>(built.anz / 8)), 0);
    // What was typed is what goes along.
    EXPECT_EQ(TextAreaForType(*p, work, kTypeBits, "1011 0011 1", kTypeBytes), "B3 01 ");
    // Opened on a free type, the area shows the stored payload.
    work.def.obj.typ = kTypeBytes;
    EXPECT_EQ(TextAreaForType(*p, work, -1, "ignored", kTypeBytes), "B3 01 ");
}

TEST(SendEditing, StationChoicesEndWithTheBroadcastStation) {
    auto p = MakeProgram();
    p->av.globst = 127;
    // Sender 4 draws on com2's stations here. The list ends with the global station 127, and
    // sender 0 offers none.
    p->com2.bp.st = {{3, 9}, 2};
    EXPECT_EQ(StationChoices(*p, 4), (std::vector<int>{3, 9, 127}));
    EXPECT_TRUE(StationChoices(*p, 0).empty());
}

}  // namespace vt8
