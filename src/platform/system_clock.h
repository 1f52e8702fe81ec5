#pragma once
#include <ctime>

#include "core/foundation/clock.h"

namespace vt8::platform {

// Local date and time of a real-time clock reading. The conversion
// (localtime_r) costs more than logging the entry that asks for it; within
// one minute of local time only the seconds move, so it is done once a
// minute and reused. Zone offsets change on whole minutes.
class LocalTimeCache {
public:
    SystemTime at(const timespec& ts);

private:
    time_t minuteStart_ = 0;
    bool valid_ = false;
    SystemTime minute_;  // the fields of minuteStart_
};

// CLOCK_MONOTONIC in milliseconds and the local time of the system.
class SystemClock : public Clock {
public:
    uint32_t msCounter() override;
    SystemTime localTime() override;
    void sleepMs(uint32_t ms) override;

private:
    LocalTimeCache local_;
};

}  // namespace vt8::platform
