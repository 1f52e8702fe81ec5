#include "core/send/send_defaults.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/shared_routines.h"

namespace vt8 {

namespace {

const std::string& Text(const std::vector<std::string>& texts, int n) {
    static const std::string empty;
    return n >= 0 && static_cast<size_t>(n) < texts.size() ? texts[static_cast<size_t>(n)] : empty;
}

constexpr int kTypeNameText = 49;    // + type index: the telegram type names
constexpr int kListNameText = 1187;  // the name of a send list, before its number

// Length codes of the built-in send telegrams 1..12.
constexpr uint8_t kDefaultLg[kSendSlots] = {4, 4, 2, 4, 6, 5, 6, 3, 5, 7, 4, 6};

}  // namespace

T_SeObj EmptySeObj() {
    T_SeObj o{};
    o.tnr = 520;
    o.akt = 0;
    o.lg = 5;
    const uint8_t b[9] = {0x7D, 0xFA, 0x3E, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(o.b, b, sizeof b);
    o.da = 2;
    o.typ = 8;
    o.sys = 0;
    return o;
}

void SetSendDefaults(T_SeTeBlock& tele, T_SeLiBlock& lists,
                     const std::vector<std::string>& texts, AnsiEncoder toAnsi) {
    T_SeTe first;
    std::memset(&first, 0, sizeof first);
    first.def.anst = 0;
    first.def.anstDa = 1;
    first.def.anstByte = 255;
    first.def.anzT = 1;
    first.def.send = 2;
    first.def.anzO = 0;
    first.def.wzt = 100;
    first.def.obj = EmptySeObj();

    tele.lg = kSeTeBlockSize;
    for (int n = 1; n <= kSendSlots; ++n) {
        T_SeTe& te = tele.te[n - 1];
        te = first;
        te.def.obj.typ = static_cast<int8_t>(n - 1);
        te.def.obj.lg = kDefaultLg[n - 1];
        // Named after its own type (type t is named by text 50 + t).
        SetShortString(te.def.bez, sizeof te.def.bez, toAnsi(Text(texts, kTypeNameText + n)));
    }

    T_SeLi list;
    std::memset(&list, 0, sizeof list);
    list.def = tele.te[0].def;
    list.def.liste = 1;
    list.f1 = 1;
    list.f2 = 0;
    std::fill(std::begin(list.objs), std::end(list.objs), EmptySeObj());

    lists.lg = kSeLiBlockSize;
    const std::string base = toAnsi(Text(texts, kListNameText));
    for (int n = 1; n <= kSendSlots; ++n) {
        T_SeLi& li = lists.li[n - 1];
        li = list;
        // The slot number stays visible when the text is long.
        const std::string number = std::to_string(n);
        const std::string name = base.substr(0, kBezMax - number.size()) + number;
        SetShortString(li.def.bez, sizeof li.def.bez, name);
    }
}

}  // namespace vt8
