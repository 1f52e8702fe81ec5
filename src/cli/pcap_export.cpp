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
void Be32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The entry's local time stamp as seconds and microseconds since 1970 (UTC).
void EpochTime(double dt, uint32_t& sec, uint32_t& usec) {
    sec = usec = 0;
    int32_t day = 0, ms = 0;
    if (!DecodeDateTime(dt, day, ms)) return;
    int y = 0, m = 0, d = 0;
    DateOfDay(day, y, m, d);
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = ms / 3600000;
    t.tm_min = ms / 60000 % 60;
    t.tm_sec = ms / 1000 % 60;
    t.tm_isdst = -1;
    const std::time_t epoch = std::mktime(&t);
    if (epoch < 0) return;
    sec = static_cast<uint32_t>(epoch);
    usec = static_cast<uint32_t>(ms % 1000) * 1000;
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
    uint32_t sec = 0, usec = 0;
    EpochTime(te.dt, sec, usec);
    Le32(bytes_, sec);
    Le32(bytes_, usec);
    Le32(bytes_, static_cast<uint32_t>(kSerialEventHeaderSize) + n);
    Le32(bytes_, static_cast<uint32_t>(kSerialEventHeaderSize) + n);
    // The event header: time stamp (big-endian), event, control lines, footer.
    Be32(bytes_, sec);
    Be32(bytes_, usec);
    // The log keeps no detail of a line error (parity, framing, overrun or
    // break): all of them show as framing errors.
    const bool lineError = te.stat == kStatLineError || te.stat == kStatLineErrorInFrame;
    const bool sent = te.ek == 2 || te.ek == 4;
    bytes_ += static_cast<char>(lineError ? kSerialEventFramingError
                                : sent    ? kSerialEventTransmit
                                          : kSerialEventReceive);
    bytes_ += '\0';
    bytes_ += std::string(2, '\0');
    bytes_.append(reinterpret_cast<const char*>(te.b), n);
    ++records_;
    return true;
}

}  // namespace vt8::cli
