#pragma once
// Walking the entries of one page. A page read from a file may hold anything:
// the walk accepts only a well-formed chain and stops at the first entry that
// is not, so that every later step can follow lga and lgv without checks.
#include <cstdint>

#include "core/log/log_format.h"

namespace vt8 {

// What the valid part of a page's entry chain holds.
struct PageScan {
    int32_t count = 0;               // valid entries
    int32_t newest = kPageHeadSize;  // byte offset of the newest entry (64 when empty)
    int32_t end = kPageHeadSize;     // byte offset just after the last valid entry
    int32_t firstNr = 0;
    int32_t lastNr = 0;
    TDateTime firstTime = 0;
    TDateTime lastTime = 0;
    bool damaged = false;  // the chain ended in something other than an empty slot
};

// An entry is valid when its lga is the length its lg asks for, its lgv is
// the length of the entry before it (0 for the first), it ends inside the
// page and its number follows the one before it. `size` is how much of the
// page a file held: an entry cut off by the end of the file ends the chain.
PageScan ScanPage(const uint8_t* page, int32_t size = kPageSize);

// A page whose chain breaks at a damaged entry: the entries after the damage
// are found again from the head's newest entry back along lgv, and moved up
// to join the valid start of the chain, so that the page again holds a
// well-formed chain (with a gap in its numbers). The rest of the page is
// cleared. Returns the scan of the page as repaired.
PageScan RepairPage(uint8_t* page, const PageScan& scan);

// Clears the bytes after the valid chain, so that the page holds exactly
// what ScanPage accepted.
void TrimPage(uint8_t* page, const PageScan& scan);

// The page head, read without trusting alignment.
T_PageHead PageHeadOf(const uint8_t* page);
void SetPageHead(uint8_t* page, const T_PageHead& head);

// The entry at byte offset ofs of a scanned page, in a record whose bytes
// after the stored length are 0.
T_Telegramm EntryAt(const uint8_t* page, int32_t ofs);
// The same into te, all of which is written: for records kept in place.
void CopyEntryAt(const uint8_t* page, int32_t ofs, T_Telegramm& te);
// Whether EntryAt(page, ofs) finds an entry (lga != 0), without copying it.
bool EntryPresent(const uint8_t* page, int32_t ofs);

// lga and lgv of the entry at ofs (0 beyond the page).
uint16_t EntryLga(const uint8_t* page, int32_t ofs);
uint16_t EntryLgv(const uint8_t* page, int32_t ofs);

}  // namespace vt8
