#include "core/log/log_page.h"

#include <cstring>

namespace vt8 {

PageScan ScanPage(const uint8_t* page, int32_t size) {
    PageScan s;
    int32_t ofs = kPageHeadSize;
    int32_t prevLength = 0;
    while (ofs + kMinEntrySize <= kPageSize) {
        T_Telegramm head;
        std::memcpy(&head, page + ofs, kEntryHeadSize);
        if (head.lga == 0) break;
        // An entry whose end a full disk kept from the file ends the chain.
        if (size < kPageSize && ofs + head.lga > size) break;
        const bool shapeOk = head.lg >= 0 && head.lg <= kMaxFrameLength &&
                             head.lga == EntryLength(head.lg) && head.lgv == prevLength &&
                             ofs + head.lga <= kPageSize;
        const bool follows =
            s.count == 0 || static_cast<uint32_t>(head.nr) == static_cast<uint32_t>(s.lastNr) + 1;
        if (!shapeOk || !follows) {
            s.damaged = true;
            break;
        }
        if (s.count == 0) {
            s.firstNr = head.nr;
            s.firstTime = head.dt;
        }
        s.lastNr = head.nr;
        s.lastTime = head.dt;
        s.newest = ofs;
        ++s.count;
        prevLength = head.lga;
        ofs += head.lga;
    }
    s.end = ofs;
    return s;
}

void TrimPage(uint8_t* page, const PageScan& scan) {
    std::memset(page + scan.end, 0, kPageSize - scan.end);
}

T_PageHead PageHeadOf(const uint8_t* page) {
    T_PageHead h;
    std::memcpy(&h, page, sizeof h);
    return h;
}

void SetPageHead(uint8_t* page, const T_PageHead& head) { std::memcpy(page, &head, sizeof head); }

bool EntryPresent(const uint8_t* page, int32_t ofs) {
    const uint16_t length = EntryLga(page, ofs);
    return length >= kMinEntrySize && length <= sizeof(T_Telegramm) && ofs + length <= kPageSize;
}

T_Telegramm EntryAt(const uint8_t* page, int32_t ofs) {
    T_Telegramm te{};
    if (EntryPresent(page, ofs)) std::memcpy(&te, page + ofs, EntryLga(page, ofs));
    return te;
}

uint16_t EntryLga(const uint8_t* page, int32_t ofs) {
    uint16_t v = 0;
    if (ofs >= 0 && ofs + 4 <= kPageSize) std::memcpy(&v, page + ofs + offsetof(T_Telegramm, lga), 2);
    return v;
}

uint16_t EntryLgv(const uint8_t* page, int32_t ofs) {
    uint16_t v = 0;
    if (ofs >= 0 && ofs + 4 <= kPageSize) std::memcpy(&v, page + ofs + offsetof(T_Telegramm, lgv), 2);
    return v;
}

}  // namespace vt8
