#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace vt8::platform {
namespace {

// Each test sets the time zone TZ; the one before is put back.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* o = std::getenv("TZ");
        if (o) old_ = o;
    }
    void TearDown() override {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> old_;
};

SystemTime Plain(time_t s, long ns) {
    tm l{};
    localtime_r(&s, &l);
    return {static_cast<uint16_t>(l.tm_year + 1900), static_cast<uint16_t>(l.tm_mon + 1),
            static_cast<uint16_t>(l.tm_wday), static_cast<uint16_t>(l.tm_mday),
            static_cast<uint16_t>(l.tm_hour), static_cast<uint16_t>(l.tm_min),
            static_cast<uint16_t>(l.tm_sec), static_cast<uint16_t>(ns / 1000000)};
}

std::string Text(const SystemTime& t) {
    char b[64];
    std::snprintf(b, sizeof b, "%04u-%02u-%02u(%u) %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
                  t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return b;
}

// The reused minute must give what a fresh conversion gives: across minute,
// day and year ends, both daylight-saving changes, a zone whose offset is not
// whole hours, and a clock set back.
TEST_F(ZoneTest, LocalTimeCacheAgreesWithAFreshConversion) {
    const struct {
        const char* zone;
        time_t from;  // UTC
    } runs[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846800 - 3600},  // 2024-03-31 01:00 UTC, summer time starts
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1729990800 - 3600},  // 2024-10-27 01:00 UTC, summer time ends
        {"NPT-5:45", 1704050100 - 3600},                     // 2024-01-01 00:00 local at +5:45
        {"UTC0", 1704067200 - 1800},                         // the year's end in UTC
    };
    for (const auto& run : runs) {
        Zone(run.zone);
        LocalTimeCache cache;
        for (time_t s = run.from; s < run.from + 2 * 3600; s += 7) {
            const long ns = (s % 1000) * 1000000L;
            ASSERT_EQ(Text(cache.at({s, ns})), Text(Plain(s, ns))) << run.zone << " at " << s;
            if (s % 900 == 0) {
                const time_t back = s - 61;  // the clock is set back a little
                ASSERT_EQ(Text(cache.at({back, 0})), Text(Plain(back, 0))) << run.zone << " at " << back;
            }
        }
    }
}

}  // namespace
}  // namespace vt8::platform
