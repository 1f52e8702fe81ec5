/*
 * Tests that SetSendDefaults fills the telegram and list definition blocks from a text catalogue,
 * and that EmptySeObj yields a fixed byte image. Most tests pre-fill the blocks with 0xEE so any
 * byte the defaults leave unwritten shows up, and they compare raw memory, so layout and padding
 * are pinned along with the values. Names pass through a converter callback: Unchanged keeps the
 * UTF-8 text, and ToAnsi turns a two-byte ä into one byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/shared_routines.h"
#include "core/send/send_defaults.h"
#include "core/send/send_records.h"

namespace vt8 {

namespace {

// Identity converter, so names stay exactly as the catalogue holds them.
std::string Unchanged(std::string_view text) { return std::string(text); }

// Enough of Windows-1252 for the test: ä, everything else kept.
std::string ToAnsi(std::string_view utf8) {
    // Only the lead byte 0xC3 is mapped: the byte after it plus 0x40 gives the one-byte code, so
    // ä, C3 A4, becomes A4 + 40 = E4. A 0xC3 with nothing after it is kept as it is.
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) == 0xC3 && i + 1 < utf8.size()) {
            out.push_back(static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40));
        } else {
            out.push_back(utf8[i]);
        }
    }
    return out;
}

struct Definitions {
    T_SeTeBlock te;
    T_SeLiBlock li;
};

// 1200 entries, empty except the 77 type names at 50 to 126 and the list prefix at 1187. The tests
// expect telegram slot n to be named by entry 50 + n - 1 and list slot n by the prefix followed by
// n.
std::vector<std::string> Catalogue() {
    std::vector<std::string> texts(1200);
    for (int t = 0; t < 77; ++t) texts[50 + t] = "Type " + std::to_string(t);
    texts[1187] = "List ";
    return texts;
}

}  // namespace

TEST(SendDefaults, EmptyObjectByteImage) {
    const T_SeObj o = EmptySeObj();
    const uint8_t expected[16] = {0x08, 0x02, 0, 5, 0x7D, 0xFA, 0x3E, 0, 5, 0, 0, 0, 0, 2, 8, 0};
    // The memcmp covers all 16 bytes, so a change in field order or padding fails as surely as a
    // changed value.
    EXPECT_EQ(std::memcmp(&o, expected, 16), 0);
}

TEST(SendDefaults, TelegramSlots) {
    auto d = std::make_unique<Definitions>();
    std::memset(d.get(), 0xEE, sizeof *d);
    SetSendDefaults(d->te, d->li, Catalogue(), Unchanged);
    const uint8_t lg[12] = {4, 4, 2, 4, 6, 5, 6, 3, 5, 7, 4, 6};
    EXPECT_EQ(d->te.lg, 6532);
    for (int n = 1; n <= 12; ++n) {
        const T_SeTe& te = d->te.te[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(te.def.liste, 0);
        EXPECT_EQ(te.def.anst, 0);
        EXPECT_EQ(te.def.anstDa, 1);
        EXPECT_EQ(te.def.anstByte, 255);
        EXPECT_EQ(te.def.anzT, 1);
        EXPECT_EQ(te.def.send, 2);
        EXPECT_EQ(te.def.wzt, 100);
        EXPECT_EQ(te.def.stat, 0);
        EXPECT_EQ(te.def.obj.typ, n - 1);
        EXPECT_EQ(te.def.obj.lg, lg[n - 1]);
        EXPECT_EQ(te.def.obj.tnr, 520);
        EXPECT_EQ(ShortString(te.def.bez, sizeof te.def.bez), "Type " + std::to_string(n - 1));
        EXPECT_EQ(te.anz, 0);
        // The payload and f1 bytes must have been zeroed over the 0xEE fill.
        for (uint8_t b : te.daten) ASSERT_EQ(b, 0);
        for (uint8_t b : te.f1) ASSERT_EQ(b, 0);
    }
}

TEST(SendDefaults, ListSlotsTakeTheHeaderOfTelegramOne) {
    auto d = std::make_unique<Definitions>();
    std::memset(d.get(), 0xEE, sizeof *d);
    SetSendDefaults(d->te, d->li, Catalogue(), Unchanged);
    EXPECT_EQ(d->li.lg, 78916);
    const T_SeObj empty = EmptySeObj();
    for (int n = 1; n <= 12; ++n) {
        const T_SeLi& li = d->li.li[n - 1];
        SCOPED_TRACE(n);
        // The list header must match telegram one's header byte for byte apart from liste and the
        // name, so those two are overwritten in a copy before the compare.
        T_SeDef header = li.def;
        header.liste = 0;
        std::memcpy(header.bez, d->te.te[0].def.bez, sizeof header.bez);
        EXPECT_EQ(std::memcmp(&header, &d->te.te[0].def, sizeof header), 0);
        EXPECT_EQ(li.def.liste, 1);
        EXPECT_EQ(ShortString(li.def.bez, sizeof li.def.bez), "List " + std::to_string(n));
        // Bytes 144 to 175 of each list slot are checked by raw offset: all must be zero except
        // byte 168, which must be 1.
        const auto* raw = reinterpret_cast<const uint8_t*>(&li);
        EXPECT_EQ(raw[168], 1);
        for (int i = 144; i < 176; ++i) {
            if (i == 168) continue;
            ASSERT_EQ(raw[i], 0) << i;
        }
        for (const T_SeObj& row : li.objs) ASSERT_EQ(std::memcmp(&row, &empty, sizeof row), 0);
    }
}

TEST(SendDefaults, NamesAreCutToTwentySevenAnsiCharacters) {
    std::vector<std::string> texts(1188);
    std::string umlauts;
    for (int i = 0; i < 30; ++i) umlauts += "\xC3\xA4";  // 30 × ä, 60 UTF-8 bytes
    texts[50] = umlauts;
    texts[1187] = std::string(30, 'x');
    auto d = std::make_unique<Definitions>();
    SetSendDefaults(d->te, d->li, texts, ToAnsi);
    // Thirty ä are 60 UTF-8 bytes but 30 bytes after ToAnsi, and the cut to 27 counts the
    // converted bytes.
    EXPECT_EQ(ShortString(d->te.te[0].def.bez, 28), std::string(27, '\xE4'));
    // The slot number stays visible and the name never exceeds 27 characters.
    EXPECT_EQ(ShortString(d->li.li[0].def.bez, 28), std::string(26, 'x') + "1");
    // A two-digit slot number takes two places, so the 30 x are cut to 25 and the name is still 27
    // characters long.
    EXPECT_EQ(ShortString(d->li.li[11].def.bez, 28), std::string(25, 'x') + "12");
}

TEST(SendDefaults, MissingCatalogueTextsGiveEmptyNames) {
    auto d = std::make_unique<Definitions>();
    // With an empty catalogue the type names are empty and the list names are just the slot
    // number.
    SetSendDefaults(d->te, d->li, {}, Unchanged);
    EXPECT_EQ(ShortString(d->te.te[5].def.bez, 28), "");
    EXPECT_EQ(ShortString(d->li.li[9].def.bez, 28), "10");
}

}  // namespace vt8
