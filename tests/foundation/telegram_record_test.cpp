#include <gtest/gtest.h>

#include <cstring>

#include "core/foundation/telegram_record.h"

namespace vt8 {

TEST(TelegramRecord, OverlaysShareTheFrameBytes) {
    T_Telegramm te{};
    te.b[0] = 0x68;
    te.b[4] = 0x12;
    te.b[11] = 0x34;
    EXPECT_EQ(te.st1, 0x68);
    EXPECT_EQ(te.typ, 0x12);
    EXPECT_EQ(te.d4, 0x34);
    te.lng[67] = -1;  // the long view ends exactly at the record's end
    const auto* raw = reinterpret_cast<const uint8_t*>(&te);
    EXPECT_EQ(raw[301], 0xFF);
}

}  // namespace vt8
