#pragma once
// Log entries as a pcap capture file that packet analysers open: link type
// 250 (serial line with a 12-byte event header), one record per frame with
// its time stamp; received frames as receive events, sent frames as transmit
// events, frames that came with a line error as error events. Entries
// without frame bytes (port events, messages) are left out.
#include <cstdint>
#include <string>
#include <utility>

#include "core/foundation/telegram_record.h"

namespace vt8::cli {

inline constexpr uint32_t kPcapLinkTypeSerial = 250;
inline constexpr size_t kPcapGlobalHeaderSize = 24;
inline constexpr size_t kPcapRecordHeaderSize = 16;
inline constexpr size_t kSerialEventHeaderSize = 12;

// Event types of the serial event header.
inline constexpr uint8_t kSerialEventTransmit = 0x01;
inline constexpr uint8_t kSerialEventReceive = 0x02;
inline constexpr uint8_t kSerialEventFramingError = 0x07;

class PcapBuilder {
public:
    PcapBuilder();
    // Appends the entry when it is a frame; returns whether it did.
    bool add(const T_Telegramm& te);
    const std::string& bytes() const { return bytes_; }
    // Hands over the bytes built so far, for writing a large capture in parts.
    std::string takeBytes() { return std::exchange(bytes_, {}); }
    // Forgets the bytes written out, keeping the buffer: no allocation and no
    // fresh pages for every part.
    void clearBytes() { bytes_.clear(); }
    uint64_t records() const { return records_; }

private:
    std::string bytes_;
    uint64_t records_ = 0;
    // The local minute converted last and its start in seconds since 1970:
    // the conversion asks the time zone, too slow to do for every frame.
    int64_t minuteKey_ = -1;
    int64_t minuteEpoch_ = -1;
};

}  // namespace vt8::cli
