#pragma once
#include "core/foundation/clock.h"

namespace vt8::platform {

// CLOCK_MONOTONIC in milliseconds and the local time of the system.
class SystemClock : public Clock {
public:
    uint32_t msCounter() override;
    SystemTime localTime() override;
    void sleepMs(uint32_t ms) override;
};

}  // namespace vt8::platform
