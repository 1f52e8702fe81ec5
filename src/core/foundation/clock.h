#pragma once
// The clock the engine reads: a free-running millisecond counter and the local
// date and time. Hosts give the real one; tests give a fake that runs days in
// milliseconds.
#include <cstdint>

namespace vt8 {

// Local date and time, field for field as the engine keeps it in T_AllgVar.syszt.
struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;      // 1..12
    uint16_t wDayOfWeek = 0;  // 0 = Sunday
    uint16_t wDay = 0;        // 1..31
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, 32-bit, wrapping after about 49.7 days.
    virtual uint32_t msCounter() = 0;
    virtual SystemTime localTime() = 0;
    // Gives the processor away for about ms milliseconds (the busy waits' nap).
    virtual void sleepMs(uint32_t ms) = 0;
};

}  // namespace vt8
