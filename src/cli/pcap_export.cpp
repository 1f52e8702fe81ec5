#include "cli/pcap_export.h"

#include <algorithm>
#include <ctime>

#include "core/foundation/status_codes.h"
#include "core/foundation/tdatetime.h"

namespace vt8::cli {

namespace {

void Le32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Le16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void PutLe32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutBe32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

// Seconds since 1970 (UTC) of the local minute, -1 when it has none.
int64_t MinuteEpoch(int32_t day, int32_t minute) {
    int y = 0, m = 0, d = 0;
    DateOfDay(day, y, m, d);
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = minute / 60;
    t.tm_min = minute % 60;
    t.tm_isdst = -1;
    const std::time_t epoch = std::mktime(&t);
    return epoch < 0 ? -1 : static_cast<int64_t>(epoch);
}

bool IsFrame(const T_Telegramm& te) {
    return te.lg > 0 && (te.ta == kTaOutsideFrame || te.ta == kTaTelegram || te.ta == kTaInterface ||
                         te.ta == kTaImpulses);
}

}  // namespace

PcapBuilder::PcapBuilder() {
    Le32(bytes_, 0xA1B2C3D4);  // microsecond time stamps
    Le16(bytes_, 2);
    Le16(bytes_, 4);
    Le32(bytes_, 0);  // time zone: stamps are UTC
    Le32(bytes_, 0);
    Le32(bytes_, 65535);
    Le32(bytes_, kPcapLinkTypeSerial);
}

bool PcapBuilder::add(const T_Telegramm& te) {
    if (!IsFrame(te)) return false;
    const uint32_t n = static_cast<uint32_t>(std::min<int>(te.lg, sizeof te.b));
    // The entry's local time stamp as seconds and microseconds since 1970
    // (UTC); clocks change on whole minutes, so the minute's start is asked
    // of the time zone once and the seconds are added.
    uint32_t sec = 0, usec = 0;
    int32_t day = 0, ms = 0;
    if (DecodeDateTime(te.dt, day, ms)) {
        const int64_t key = int64_t{day} * 1440 + ms / 60000;
        if (key != minuteKey_) {
            minuteKey_ = key;
            minuteEpoch_ = MinuteEpoch(day, ms / 60000);
        }
        if (minuteEpoch_ >= 0) {
            sec = static_cast<uint32_t>(minuteEpoch_ + ms / 1000 % 60);
            usec = static_cast<uint32_t>(ms % 1000) * 1000;
        }
    }
    // Record header, then the event header: time stamp (big-endian), event,
    // control lines, footer.
    uint8_t head[kPcapRecordHeaderSize + kSerialEventHeaderSize] = {};
    PutLe32(head, sec);
    PutLe32(head + 4, usec);
    PutLe32(head + 8, static_cast<uint32_t>(kSerialEventHeaderSize) + n);
    PutLe32(head + 12, static_cast<uint32_t>(kSerialEventHeaderSize) + n);
    PutBe32(head + 16, sec);
    PutBe32(head + 20, usec);
    // The log keeps no detail of a line error (parity, framing, overrun or
    // break): all of them show as framing errors.
    const bool lineError = te.stat == kStatLineError || te.stat == kStatLineErrorInFrame;
    const bool sent = te.ek == 2 || te.ek == 4;
    head[24] = lineError ? kSerialEventFramingError : sent ? kSerialEventTransmit : kSerialEventReceive;
    bytes_.append(reinterpret_cast<const char*>(head), sizeof head);
    bytes_.append(reinterpret_cast<const char*>(te.b), n);
    ++records_;
    return true;
}

}  // namespace vt8::cli
