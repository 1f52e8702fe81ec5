/*
 * Tests the send control for single telegram definitions (seTe) and list definitions (seLi). It
 * covers counting active list rows, stopping everything, and refusing or accepting user starts. It
 * also covers firing clock triggers at given minutes, matching received telegrams against
 * reception triggers, and storing editor copies into their slots. Each test starts from a fresh
 * MakeProgram. The av.anstzeit flag is expected to be set exactly when some definition carries a
 * clock trigger. Two helpers build received telegrams byte by byte for the reception cases.
 */
#include <gtest/gtest.h>

#include "core/send/send_control.h"
#include "send/send_fixtures.h"

namespace vt8 {

namespace {

using testing::MakeProgram;
using testing::Row;

// A telegram as received in direct mode: variable frame 68 L L 68, station
// byte, H1..H3, data. A short telegram carries station and code only.
T_Telegramm LongTelegram(int station, int da, int tnr, uint8_t firstByte) {
    // The length byte 6 counts station, data kind, both number bytes, the first data byte and one
    // zero byte. The data kind sits in the top two bits of byte 5. Number 600 (0x258) gives byte 6
    // = 0x58 and byte 7 = 0x08|0x02 = 0x0A.
    T_Telegramm te{};
    te.stat = 40;
    te.lg = 12;
    const uint8_t b[12] = {0x68, 6, 6, 0x68, static_cast<uint8_t>(station),
                           static_cast<uint8_t>(da << 6), static_cast<uint8_t>(tnr & 255),
                           static_cast<uint8_t>(2 << 2 | tnr >> 8), firstByte, 0, 0, 0x16};
    std::copy(std::begin(b), std::end(b), te.b);
    return te;
}

// The lowest bit of the code goes into bit 7 of the station byte and the rest into the next byte.
// For example, station 1 with code 11 gives 0x81 followed by 5.
T_Telegramm ShortTelegram(int station, int code) {
    T_Telegramm te{};
    te.stat = 40;
    te.lg = 8;
    const uint8_t b[8] = {0x68, 2, 2, 0x68, static_cast<uint8_t>(station | (code & 1) << 7),
                          static_cast<uint8_t>(code >> 1), 0, 0x16};
    std::copy(std::begin(b), std::end(b), te.b);
    return te;
}

}  // namespace

// anzAkt counts active rows, and letzteAkt is the 1-based position of the last one, so objs[6]
// gives 7. Counting also resets the send state: stat and anzS go to 0, objNr to 1 and objZl to 0.
TEST(SendControl, CountRowsFindsTheLastActiveRowAndResets) {
    auto p = MakeProgram();
    T_SeLi& li = p->seLi.li[0];
    li.objs[1].akt = 1;
    li.objs[6].akt = 1;
    li.def.stat = 3;
    li.def.anzS = 5;
    li.objNr = 4;
    li.objZl = 2;
    CountRows(p->av, li);
    EXPECT_EQ(li.anzAkt, 2);
    EXPECT_EQ(li.letzteAkt, 7);
    EXPECT_EQ(li.def.stat, 0);
    EXPECT_EQ(li.def.anzS, 0);
    EXPECT_EQ(li.objNr, 1);
    EXPECT_EQ(li.objZl, 0);

    li.objs[1].akt = 0;
    li.objs[6].akt = 0;
    CountRows(p->av, li);
    EXPECT_EQ(li.anzAkt, 0);
    EXPECT_EQ(li.letzteAkt, 0);
}

// StopAll sets every stat to 0. It leaves anstzeit set only if a definition still has a clock
// trigger; an interval trigger on list 12 is enough.
TEST(SendControl, StopAllIdlesEverythingAndKeepsTheClockFlagOnlyForClockTriggers) {
    auto p = MakeProgram();
    for (T_SeTe& te : p->seTe.te) te.def.stat = 1;
    for (T_SeLi& li : p->seLi.li) li.def.stat = 3;
    p->av.anstzeit = true;
    StopAll(*p);
    for (const T_SeTe& te : p->seTe.te) EXPECT_EQ(te.def.stat, 0);
    for (const T_SeLi& li : p->seLi.li) EXPECT_EQ(li.def.stat, 0);
    EXPECT_FALSE(p->av.anstzeit);

    p->seLi.li[11].def.anst = kTriggerInterval;
    StopAll(*p);
    EXPECT_TRUE(p->av.anstzeit);
}

// The checks run in order: offline is refused first, then a missing port until com1 gets a channel
// number. Numbers are 1-based, so telegram 1 is te[0] and list 2 is li[1]. A list is empty until
// an active row has been counted.
TEST(SendControl, StartRequestsAreRefusedOfflineWithoutPortAndForEmptyLists) {
    auto p = MakeProgram();
    CountAll(*p);
    EXPECT_EQ(StartTelegram(*p, 1), kTextOffline);
    p->einst.online = true;
    EXPECT_EQ(StartTelegram(*p, 1), kTextNoPort);
    p->com1.bp.cnr = 3;
    EXPECT_EQ(StartTelegram(*p, 1), 0);
    EXPECT_EQ(p->seTe.te[0].def.stat, kStatDue);

    EXPECT_EQ(StartList(*p, 2), kTextListEmpty);
    p->seLi.li[1].objs[0].akt = 1;
    CountAll(*p);
    EXPECT_EQ(StartList(*p, 2), 0);
    EXPECT_EQ(p->seLi.li[1].def.stat, kStatDue);

    // Sender 0 in the editor gives selector 0: no channel.
    p->seTe.te[2].def.send = 0;
    EXPECT_EQ(StartTelegram(*p, 3), kTextNoPort);
    EXPECT_EQ(p->seTe.te[2].def.stat, 0);
    EXPECT_EQ(StartTelegram(*p, 13), kTextNoPort);
}

// An interval fires at each minute divisible by it (25 gives 0, 25, 50), and interval 0 fires only
// at minute 0. A minute trigger fires only at its own minute. stat is cleared before each minute
// so every hit is seen on its own.
TEST(SendControl, ClockTriggersAtTheirMinutes) {
    struct Case {
        int anst, min;
        std::vector<int> dueAt;
    };
    const Case cases[] = {
        {kTriggerInterval, 15, {0, 15, 30, 45}},
        {kTriggerMinute, 15, {15}},
        {kTriggerInterval, 0, {0}},
        {kTriggerMinute, 0, {0}},
        {kTriggerInterval, 25, {0, 25, 50}},
        {kTriggerUser, 15, {}},
        {kTriggerTelegram, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anst " << c.anst << " min " << c.min);
        auto p = MakeProgram();
        p->seTe.te[4].def.anst = c.anst;
        p->seTe.te[4].def.min = c.min;
        p->seLi.li[7].def.anst = c.anst;
        p->seLi.li[7].def.min = c.min;
        std::vector<int> dueTe, dueLi;
        for (int minute = 0; minute < 60; ++minute) {
            p->seTe.te[4].def.stat = 0;
            p->seLi.li[7].def.stat = 0;
            RunClockTriggers(*p, minute);
            if (p->seTe.te[4].def.stat == kStatDue) dueTe.push_back(minute);
            if (p->seLi.li[7].def.stat == kStatDue) dueLi.push_back(minute);
            EXPECT_EQ(p->av.anstzeit, c.anst >= kTriggerMinute);
        }
        EXPECT_EQ(dueTe, c.dueAt);
        EXPECT_EQ(dueLi, c.dueAt);
    }
}

// A paused definition keeps stat 3. A minute-7 trigger is not due at minute 8, yet anstzeit stays
// set because that trigger exists.
TEST(SendControl, ClockTriggersLeaveOtherDefinitionsAlone) {
    auto p = MakeProgram();
    p->seTe.te[0].def.stat = 3;  // pausing, user-started
    p->seTe.te[1].def.anst = kTriggerMinute;
    p->seTe.te[1].def.min = 7;
    RunClockTriggers(*p, 8);
    EXPECT_EQ(p->seTe.te[0].def.stat, 3);
    EXPECT_EQ(p->seTe.te[1].def.stat, 0);
    EXPECT_TRUE(p->av.anstzeit);
}

// A long telegram must match the channel, the station, the number, the data kind and the first
// byte. Station 0 on either side matches any station, and 255 accepts any byte or code. A
// short-telegram trigger compares only the station and the code. User and clock kinds never react
// to receptions.
TEST(SendControl, ReceptionTriggersMatchChannelStationNumberDataKindAndByte) {
    struct Case {
        const char* name;
        int anst, send, stNr, anstTNr, anstDa, anstByte;
        T_Telegramm te;
        bool starts;
    };
    // Channel 1 serves station 1; index 1 is the broadcast station 0.
    const Case cases[] = {
        {"all match", 1, 2, 0, 600, 2, 0x55, LongTelegram(1, 2, 600, 0x55), true},
        {"any byte", 1, 2, 0, 600, 2, 255, LongTelegram(1, 2, 600, 0x12), true},
        {"other byte", 1, 2, 0, 600, 2, 0x55, LongTelegram(1, 2, 600, 0x12), false},
        {"other number", 1, 2, 0, 601, 2, 255, LongTelegram(1, 2, 600, 0), false},
        {"other data kind", 1, 2, 0, 600, 1, 255, LongTelegram(1, 2, 600, 0), false},
        {"other station", 1, 2, 0, 600, 2, 255, LongTelegram(5, 2, 600, 0), false},
        {"received for broadcast", 1, 2, 0, 600, 2, 255, LongTelegram(0, 2, 600, 0), true},
        {"definition for broadcast", 1, 2, 1, 600, 2, 255, LongTelegram(5, 2, 600, 0), true},
        {"other channel", 1, 4, 0, 600, 2, 255, LongTelegram(1, 2, 600, 0), false},
        {"short for kind 1", 1, 2, 0, 0, 0, 255, ShortTelegram(1, 3), false},
        {"short code", 2, 2, 0, 0, 0, 11, ShortTelegram(1, 11), true},
        {"short any code", 2, 2, 0, 0, 0, 255, ShortTelegram(1, 4), true},
        {"short other code", 2, 2, 0, 0, 0, 11, ShortTelegram(1, 10), false},
        {"short other station", 2, 2, 0, 0, 0, 255, ShortTelegram(3, 4), false},
        {"long for kind 2", 2, 2, 0, 600, 2, 255, LongTelegram(1, 2, 600, 0), false},
        {"user kind", 0, 2, 0, 600, 2, 255, LongTelegram(1, 2, 600, 0), false},
        {"clock kind", 3, 2, 0, 600, 2, 255, LongTelegram(1, 2, 600, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeProgram();
        // The same trigger goes on telegram 6 and list 10 so that both kinds are checked against
        // one reception.
        for (T_SeDef* d : {&p->seTe.te[5].def, &p->seLi.li[9].def}) {
            d->anst = c.anst;
            d->send = c.send;
            d->stNr = c.stNr;
            d->anstTNr = c.anstTNr;
            d->anstDa = c.anstDa;
            d->anstByte = c.anstByte;
        }
        RunReceptionTriggers(*p, p->com1, c.te);
        EXPECT_EQ(p->seTe.te[5].def.stat, c.starts ? 1 : 0);
        EXPECT_EQ(p->seLi.li[9].def.stat, c.starts ? 1 : 0);
        // Started definitions get stat 1, while telegram 1 has no reception trigger and stays
        // idle.
        EXPECT_EQ(p->seTe.te[0].def.stat, 0);  // the built-in ones are user-started
    }
}

// Storing takes the editor's fields but keeps the slot's stat and wzEnde. A change of focus alone
// (ilo) does not mark the lists for saving.
TEST(SendControl, StoringATelegramKeepsTheSlotsSendStateAndNotesChanges) {
    auto p = MakeProgram();
    T_SeTe& slot = p->seTe.te[2];
    slot.def.stat = 3;
    slot.def.wzEnde = 777;
    T_SeTe work = slot;
    work.def.stat = 0;
    work.def.ilo = 9;  // only the focus moved
    StoreTelegramFromEditor(*p, 3, work);
    EXPECT_FALSE(p->av.setelisav);
    EXPECT_EQ(slot.def.stat, 3);
    EXPECT_EQ(slot.def.wzEnde, 777u);
    EXPECT_EQ(slot.def.ilo, 9);

    // Changing the repeat time and the trigger marks the lists for saving, and the minute trigger
    // sets anstzeit.
    work.def.wzt = 2500;
    work.def.anst = kTriggerMinute;
    StoreTelegramFromEditor(*p, 3, work);
    EXPECT_TRUE(p->av.setelisav);
    EXPECT_TRUE(p->av.anstzeit);
    EXPECT_EQ(slot.def.wzt, 2500);
    EXPECT_EQ(slot.def.stat, 3);
}

// Unlike a telegram, a changed list is recounted, and its stat goes back to 0. The recount shows
// in both the slot and the editor copy: rows 3 and 6 give anzAkt 2 and letzteAkt 6. A change of
// aktZeile alone does not mark the lists for saving, but it is still taken over.
TEST(SendControl, StoringAListCountsAndResetsIt) {
    auto p = MakeProgram();
    CountAll(*p);
    T_SeLi& slot = p->seLi.li[4];
    T_SeLi work = slot;
    work.aktZeile = 12;  // table position only
    StoreListFromEditor(*p, 5, work);
    EXPECT_FALSE(p->av.setelisav);

    work.objs[2] = Row(1, 12, 513);
    work.objs[5] = Row(1, 12, 513);
    slot.def.stat = 3;
    StoreListFromEditor(*p, 5, work);
    EXPECT_TRUE(p->av.setelisav);
    EXPECT_EQ(slot.def.stat, 0);
    EXPECT_EQ(slot.anzAkt, 2);
    EXPECT_EQ(slot.letzteAkt, 6);
    EXPECT_EQ(work.anzAkt, 2);
    EXPECT_EQ(work.letzteAkt, 6);
    EXPECT_EQ(slot.aktZeile, 12);
}

}  // namespace vt8
