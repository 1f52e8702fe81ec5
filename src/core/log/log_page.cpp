/*
 * ScanPage walks a page's entries from byte 64 along lga and accepts each entry whose lengths, lgv
 * link and number fit the chain, noting its first and last numbers and times and where it ends. A
 * caller then either zeroes everything after that point with TrimPage, or calls RepairPage.
 * RepairPage finds the entries after the damage from the head's newest entry back along lgv and
 * moves them down behind the valid part. The accessors read lga and lgv with memcpy and give 0 for
 * offsets outside the page.
 */
#include "core/log/log_page.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace vt8 {

namespace {

// The entry at ofs joins the valid chain as its newest.
void Take(PageScan& s, const T_Telegramm& head, int32_t ofs) {
    if (s.count == 0) {
        s.firstNr = head.nr;
        s.firstTime = head.dt;
    }
    s.lastNr = head.nr;
    s.lastTime = head.dt;
    s.newest = ofs;
    ++s.count;
}

}  // namespace

PageScan ScanPage(const uint8_t* page, int32_t size) {
    PageScan s;
    int32_t ofs = kPageHeadSize;
    int32_t prevLength = 0;
    // Where the head says the newest entry stands: an empty slot before it
    // is a zeroed entry, not the end of the page.
    const int64_t newest = int64_t{kPageHeadSize} + PageHeadOf(page).newestOfs;
    while (ofs + kMinEntrySize <= kPageSize) {
        T_Telegramm head;
        std::memcpy(&head, page + ofs, kEntryHeadSize);
        if (head.lga == 0) {
            // The zero slot is damage only when the head places the newest entry beyond it, within
            // what the file held. For example, newestOfs 1000 gives 1064, so a zero lga at 500 is
            // damage.
            s.damaged = newest > ofs && newest < kPageSize && (size == kPageSize || newest < size);
            break;
        }
        // An entry whose end a full disk kept from the file ends the chain.
        if (size < kPageSize && ofs + head.lga > size) break;
        // For lg 10 the entry must have lga 42 ((10 + 33) & ~1), and its lgv must equal the
        // previous entry's lga (0 for the first).
        const bool shapeOk = head.lg >= 0 && head.lg <= kMaxFrameLength &&
                             head.lga == EntryLength(head.lg) && head.lgv == prevLength &&
                             ofs + head.lga <= kPageSize;
        // Compared as unsigned so that a number wrapping past INT32_MAX still follows.
        const bool follows =
            s.count == 0 || static_cast<uint32_t>(head.nr) == static_cast<uint32_t>(s.lastNr) + 1;
        if (!shapeOk || !follows) {
            s.damaged = true;
            break;
        }
        Take(s, head, ofs);
        prevLength = head.lga;
        ofs += head.lga;
    }
    // On damage this is where the bad entry starts, which RepairPage uses as the end of the valid
    // part.
    s.end = ofs;
    return s;
}

namespace {

bool ShapeOk(const T_Telegramm& head, int32_t ofs) {
    return head.lg >= 0 && head.lg <= kMaxFrameLength && head.lga == EntryLength(head.lg) &&
           ofs + head.lga <= kPageSize;
}

}  // namespace

PageScan RepairPage(uint8_t* page, const PageScan& scan) {
    // The tail, newest first: each entry's length is what the one after it
    // says in lgv, its number one less, and it lies after the damage.
    std::vector<int32_t> tail;
    const int64_t newest = int64_t{kPageHeadSize} + PageHeadOf(page).newestOfs;
    // A head offset outside the page gives 0, which fails the loop test below, so nothing is
    // recovered.
    int32_t ofs = newest > 0 && newest < kPageSize ? static_cast<int32_t>(newest) : 0;
    int32_t laterNr = 0;
    uint16_t laterLgv = 0;
    // Entries start at even offsets because 64 and every lga are even, so an odd offset cannot be
    // an entry.
    while (ofs > scan.end && ofs % 2 == 0 && ofs + kMinEntrySize <= kPageSize) {
        T_Telegramm head;
        std::memcpy(&head, page + ofs, kEntryHeadSize);
        if (!ShapeOk(head, ofs)) break;
        // Going back, each entry must have the length the later one gave in lgv and a number one
        // less.
        if (!tail.empty() && (head.lga != laterLgv || head.nr != static_cast<int32_t>(static_cast<uint32_t>(laterNr) - 1u)))
            break;
        // Numbers the valid part already holds end the tail, so numbers keep rising across the
        // join.
        if (scan.count > 0 && head.nr <= scan.lastNr) break;
        tail.push_back(ofs);
        laterNr = head.nr;
        laterLgv = head.lgv;
        // An lgv of 0 marks the first entry of a page.
        if (head.lgv == 0) break;
        ofs -= head.lgv;
    }
    PageScan r = scan;
    int32_t to = scan.end;
    // The first moved entry links back to the last valid entry, or has lgv 0 when the valid part
    // is empty.
    uint16_t prevLength = scan.count > 0 ? EntryLga(page, scan.newest) : 0;
    // The tail was gathered newest first; it is moved oldest first, and memmove is used because an
    // entry's new place may overlap its old one.
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        const uint16_t length = EntryLga(page, *it);
        std::memmove(page + to, page + *it, length);
        // lgv is rewritten because the entry before it is now a different one.
        std::memcpy(page + to + offsetof(T_Telegramm, lgv), &prevLength, 2);
        T_Telegramm head;
        std::memcpy(&head, page + to, kEntryHeadSize);
        Take(r, head, to);
        prevLength = length;
        to += length;
    }
    r.end = to;
    // Clears the bytes left behind by the moves, including the damaged ones.
    TrimPage(page, r);
    return r;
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
    // An lga outside 32..sizeof(T_Telegramm), or past the page, counts as no entry.
    return length >= kMinEntrySize && length <= sizeof(T_Telegramm) && ofs + length <= kPageSize;
}

T_Telegramm EntryAt(const uint8_t* page, int32_t ofs) {
    T_Telegramm te;
    CopyEntryAt(page, ofs, te);
    return te;
}

void CopyEntryAt(const uint8_t* page, int32_t ofs, T_Telegramm& te) {
    const size_t length = EntryPresent(page, ofs) ? EntryLga(page, ofs) : 0;
    auto* bytes = reinterpret_cast<uint8_t*>(&te);
    if (length != 0) std::memcpy(bytes, page + ofs, length);
    // With no entry present the length is 0, so the whole record becomes zero and lga reads 0.
    std::memset(bytes + length, 0, sizeof te - length);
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
