/*
 * Answers the telegram and list editors from the engine's records: the size of the type list, a
 * channel's station choices, the frame the engine would build, whether a working copy differs from
 * its slot, and the cursor advance of a running list. TakeEnginePayload runs the real encoder on
 * the channel's send state and puts that state back afterwards.
 */
#include "core/app/send_editing.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/foundation/conversions.h"
#include "core/foundation/protocol_mode.h"
#include "core/link/telegram_encoder.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"

namespace vt8 {

namespace {

constexpr int kTextTypeCount = 49;
constexpr int kOptCounters = 11;
constexpr int kTypeCounterBcd = 15;
constexpr int kTypeCounterBinary = 16;

}  // namespace

int TelegramTypeCount(const Program& p) {
    // The catalogue's count is clamped to 0..kOrdinaryTypes; bits and bytes follow it, and the
    // interface modes add impulses.
    const int ordinary = std::clamp(TextInt(p.av.TxtList, kTextTypeCount, kOrdinaryTypes), 0, kOrdinaryTypes);
    return ordinary + 2 + (IsInterfaceMode(p.ap.prot) ? 1 : 0);
}

std::vector<int> StationChoices(Program& p, int send) {
    std::vector<int> out;
    const T_PComVar c = p.ChannelBySelector(send);
    if (c == nullptr) return out;
    const int n = StationCount(c->bp.st);
    // The broadcast station comes after the channel's own stations.
    for (int i = 0; i < n; ++i) out.push_back(c->bp.st.a[i]);
    out.push_back(p.av.globst);
    return out;
}

bool TakeEnginePayload(Program& p, T_SeTe& work) {
    const T_PComVar c = p.ChannelBySelector(work.def.send);
    if (c == nullptr) return false;
    // Building moves sequence numbers, counters and shifted bits along; a
    // look from the editor must not, so the build runs on copies.
    auto keep = std::make_unique<T_SendVar>(c->se);
    T_SeDef d = work.def;
    const bool built = EncodeDefinition(p, *c, d, &work);
    // The frame is taken before the restore overwrites it.
    const T_Telegramm frame = c->se.te;
    c->se = *keep;
    if (!built) return false;
    TakePayloadFromFrame(frame, p.av.ofs, work);
    return true;
}

PayloadTextContext PayloadContextOf(const Program& p) {
    return {p.av.TxtList, SeparatorsForLanguage(p.einst.sprache), ImpulseInputOf(p.com1), p.com1.bp.pdm[1][3]};
}

std::string TextAreaForType(Program& p, T_SeTe& work, int areaType, std::string_view areaText, int to) {
    const PayloadTextContext c = PayloadContextOf(p);
    if (areaType >= kTypeBits) return SwitchFreePayload(c, areaType, areaText, to, work);
    const int before = work.def.obj.typ;
    // Only an ordinary type can be built by the engine; when the build fails, the stored payload
    // is shown instead.
    if (before >= 0 && before < kOrdinaryTypes && TakeEnginePayload(p, work))
        return to >= kTypeImpulses ? BuiltImpulseText(work, c.lockTime) : FreePayloadText(c, to, work);
    return FreePayloadText(c, to, work);
}

bool TelegramDiffers(const T_SeTe& slot, T_SeTe work) {
    // Copying these fields from the slot makes memcmp ignore them; work is a by-value copy, so the
    // caller's copy stays as it was.
    work.def.wzEnde = slot.def.wzEnde;
    work.def.stat = slot.def.stat;
    work.def.ilo = slot.def.ilo;
    return std::memcmp(&slot, &work, sizeof slot) != 0;
}

bool ListDiffers(const T_SeLi& slot, T_SeLi work) {
    work.def.wzEnde = slot.def.wzEnde;
    work.def.stat = slot.def.stat;
    work.def.ilo = slot.def.ilo;
    return std::memcmp(&slot.def, &work.def, sizeof slot.def) != 0 ||
           std::memcmp(slot.objs, work.objs, sizeof slot.objs) != 0;
}

bool ListProgressStep(const Program& p, int slot, T_SeLi& work) {
    if (slot < 1 || slot > kSendSlots) return false;
    const T_SeLi& s = p.seLi.li[slot - 1];
    const bool counters = p.einst.opt[kOptCounters] != 0;
    // The step sent anzO active rows, or all active rows when anzO is 0.
    int c = work.def.anzO != 0 ? work.def.anzO : work.anzAkt;
    int r = std::clamp<int>(work.aktZeile, 1, kListRows);
    bool repaint = false;
    int sinceActive = 0;
    do {
        T_SeObj& row = work.objs[r - 1];
        if (row.akt != 0) {
            --c;
            sinceActive = 0;
            if (counters && (row.typ == kTypeCounterBcd || row.typ == kTypeCounterBinary)) {
                std::memcpy(row.b, s.objs[r - 1].b, sizeof row.b);
                repaint = true;
            }
        } else {
            ++sinceActive;
        }
        ++r;
        if (r > s.letzteAkt || r > kListRows) r = 1;
    } while (c > 0 && sinceActive < kListRows);
    work.aktZeile = r;
    return repaint;
}

}  // namespace vt8
