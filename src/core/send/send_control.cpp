/*
 * Tracks and changes the run state of the twelve send telegrams and twelve send lists: resetting,
 * counting a list's active rows, start requests, the reception and clock triggers, and taking back
 * an editor's working copy. A definition becomes due by setting its stat to kStatDue, and the send
 * engine acts on it from there. All of these share the flag av.anstzeit, which says whether any
 * definition has a clock trigger. StopAll and RunClockTriggers clear it first, and the resets or
 * clock checks that follow set it again. Taking back a changed copy sets av.setelisav, and taking
 * back a list always resets it through CountRows.
 */
#include "core/send/send_control.h"

#include <cstring>

#include "core/foundation/conversions.h"
#include "core/foundation/telegram_fields.h"

namespace vt8 {

namespace {

// Clears the state and the count of sends done. A clock-triggered definition raises anstzeit
// again, so that after StopAll the flag is on only when some definition still has a clock trigger.
void ResetDef(T_AllgVar& av, T_SeDef& d) {
    d.stat = kStatIdle;
    d.anzS = 0;
    if (IsClockTriggered(d)) av.anstzeit = true;
}

// The refusal text of a start request, 0 when the definition may start.
int StartRefusal(Program& p, const T_SeDef& d) {
    // The offline check comes first, so an offline program reports 870 even when the channel also
    // lacks a port.
    if (!p.einst.online) return kTextOffline;
    const T_PComVar ch = p.ChannelBySelector(d.send);
    // A selector that names no channel and a channel whose port number is 0 both give the same
    // refusal.
    if (ch == nullptr || ch->bp.cnr == 0) return kTextNoPort;
    return 0;
}

// The station a definition's station index selects on its channel: an index
// equal to the count is the broadcast station; one outside the list is read
// as index 0, as the send engine sends it.
int SelectedStation(const T_AllgVar& av, const T_StatNr& st, int32_t stNr) {
    // Example with 3 stations: stNr 3 gives globst, stNr 1 gives st.a[1], and stNr 7 or -1 gives
    // st.a[0]. With no stations, every stNr gives globst.
    const int count = StationCount(st);
    if (stNr == count) return av.globst;
    if (stNr < 0 || stNr > count) stNr = 0;
    return count > 0 ? st.a[stNr] : av.globst;
}

// Matching requires a trigger of kind 1 or 2, a matching channel, and a matching station, where
// broadcast on either side is accepted. Example: wanted 5 and received 7 match only when one of
// them is globst.
bool TriggerMatches(const Program& p, const T_ComVar& rx, const T_Telegramm& te, const T_SeDef& d) {
    if (d.anst != kTriggerTelegram && d.anst != kTriggerShort) return false;
    if (d.send != rx.se.snr) return false;
    const int wanted = SelectedStation(p.av, rx.bp.st, d.stNr);
    const int station = Station(p.av, p.ap, te);
    if (station != wanted && station != p.av.globst && wanted != p.av.globst) return false;
    const bool isShort = HasNoHeader(p.av, p.ap, te);
    // The first information byte, or the 4-bit code of a short telegram.
    const int firstByte = DataByte(p.av, p.ap, te, 0);
    // An anstByte of 255 accepts any first byte. Any other value must equal it exactly.
    const bool byteMatches = d.anstByte == 255 || d.anstByte == firstByte;
    // A short telegram has no header, so only its code is compared. A full telegram must also
    // match the telegram number and the data kind.
    if (d.anst == kTriggerShort) return isShort && byteMatches;
    return !isShort && TelNr(p.av, te) == d.anstTNr && Da(p.av, te) == d.anstDa && byteMatches;
}

void ClockTrigger(T_AllgVar& av, T_SeDef& d, int minute) {
    if (!IsClockTriggered(d)) return;
    // Every clock-triggered definition keeps anstzeit on, whether or not it is due this minute.
    av.anstzeit = true;
    // Example: kind 4 with min 15 is due at minutes 0, 15, 30 and 45. Kind 4 with min 0 avoids the
    // modulo and is due only at minute 0, as is kind 3 with min 0. Kind 3 with min 7 is due only
    // at minute 7.
    const bool due = d.anst == kTriggerInterval && d.min != 0 ? minute % d.min == 0 : minute == d.min;
    if (due) d.stat = kStatDue;
}

}  // namespace

bool IsClockTriggered(const T_SeDef& d) { return d.anst == kTriggerMinute || d.anst == kTriggerInterval; }

void Reset(T_AllgVar& av, T_SeTe& te) { ResetDef(av, te.def); }

void Reset(T_AllgVar& av, T_SeLi& li) {
    ResetDef(av, li.def);
    li.objZl = 0;
    li.objNr = 1;
}

// Example: only rows 2 and 5 active gives letzteAkt 5 and anzAkt 2. No active rows gives 0 for
// both.
void CountRows(T_AllgVar& av, T_SeLi& li) {
    Reset(av, li);
    li.letzteAkt = 0;
    li.anzAkt = 0;
    for (int r = 1; r <= kListRows; ++r) {
        if (li.objs[r - 1].akt != 0) {
            li.letzteAkt = r;
            ++li.anzAkt;
        }
    }
}

// Clearing anstzeit before the resets lets the resets decide its final value.
void StopAll(Program& p) {
    p.av.anstzeit = false;
    for (T_SeTe& te : p.seTe.te) Reset(p.av, te);
    for (T_SeLi& li : p.seLi.li) Reset(p.av, li);
}

void CountAll(Program& p) {
    for (T_SeLi& li : p.seLi.li) CountRows(p.av, li);
}

// A slot number out of range gets the no-port text. A refused start leaves stat as it was.
int StartTelegram(Program& p, int slot) {
    if (slot < 1 || slot > kSendSlots) return kTextNoPort;
    T_SeDef& d = p.seTe.te[slot - 1].def;
    const int refusal = StartRefusal(p, d);
    if (refusal == 0) d.stat = kStatDue;
    return refusal;
}

int StartList(Program& p, int slot) {
    if (slot < 1 || slot > kSendSlots) return kTextNoPort;
    T_SeLi& li = p.seLi.li[slot - 1];
    // This check relies on anzAkt being current, which CountRows and CountAll keep it.
    if (li.anzAkt <= 0) return kTextListEmpty;
    const int refusal = StartRefusal(p, li.def);
    if (refusal == 0) li.def.stat = kStatDue;
    return refusal;
}

// Each matching definition becomes due, whatever its current state. Telegrams are checked before
// lists.
void RunReceptionTriggers(Program& p, const T_ComVar& rx, const T_Telegramm& te) {
    for (T_SeTe& t : p.seTe.te)
        if (TriggerMatches(p, rx, te, t.def)) t.def.stat = kStatDue;
    for (T_SeLi& l : p.seLi.li)
        if (TriggerMatches(p, rx, te, l.def)) l.def.stat = kStatDue;
}

void RunClockTriggers(Program& p, int minute) {
    p.av.anstzeit = false;
    for (T_SeTe& t : p.seTe.te) ClockTrigger(p.av, t.def, minute);
    for (T_SeLi& l : p.seLi.li) ClockTrigger(p.av, l.def, minute);
}

void StoreTelegramFromEditor(Program& p, int slot, T_SeTe& work) {
    if (slot < 1 || slot > kSendSlots) return;
    T_SeTe& s = p.seTe.te[slot - 1];
    // The editor's copy takes over the slot's run state, so a send in progress is neither counted
    // as a change nor overwritten by the copy.
    work.def.wzEnde = s.def.wzEnde;
    work.def.stat = s.def.stat;
    s.def.ilo = work.def.ilo;  // a moved focus alone is no change
    // The comparison is byte for byte over the whole record, so any other difference marks the
    // definitions as unsaved.
    if (std::memcmp(&s, &work, sizeof s) != 0) p.av.setelisav = true;
    s = work;
    // This only switches anstzeit on. Storing a definition without a clock trigger leaves the flag
    // as it was.
    if (IsClockTriggered(s.def)) p.av.anstzeit = true;
}

void StoreListFromEditor(Program& p, int slot, T_SeLi& work) {
    if (slot < 1 || slot > kSendSlots) return;
    T_SeLi& s = p.seLi.li[slot - 1];
    work.def.wzEnde = s.def.wzEnde;
    work.def.stat = s.def.stat;
    // Copying the focus across means a moved focus alone does not count as a change.
    s.def.ilo = work.def.ilo;
    // The table position and the computed counts are no change of their own.
    if (std::memcmp(&s.def, &work.def, sizeof s.def) != 0 ||
        std::memcmp(s.objs, work.objs, sizeof s.objs) != 0)
        p.av.setelisav = true;
    s = work;
    // Counting resets the list, so a stored list is stopped and restarts at row 1.
    CountRows(p.av, s);
    // The editor gets back the counts that CountRows just computed.
    work.anzAkt = s.anzAkt;
    work.letzteAkt = s.letzteAkt;
}

}  // namespace vt8
