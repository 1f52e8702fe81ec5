/*
 * Converts between calendar dates, day numbers counted from 1899-12-30 and TDateTime doubles.
 * DayNumber and DateOfDay do proleptic Gregorian arithmetic in 400-year eras around 1970-01-01,
 * then shift by kUnixDayOfEpoch. MakeDateTime adds the time of day as a fraction, and
 * DecodeDateTime takes it apart again.
 */
#include "core/foundation/tdatetime.h"

#include <cmath>

namespace vt8 {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counting the year from March puts the leap day at its end, so January and February count
    // with the previous year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 1970-01-01 lies 25569 days after 1899-12-30, so DayNumber(1970, 1, 1) is 25569 and
// DayNumber(1899, 12, 30) is 0.
constexpr int64_t kUnixDayOfEpoch = 25569;  // 1970-01-01 as a day number
// Years 1..9999, the range a time stamp may take.
constexpr double kFirstDay = -693593;
constexpr double kDayAfterLast = 2958466;

}  // namespace

int32_t DayNumber(int year, int month, int day) {
    return static_cast<int32_t>(DaysFromCivil(year, month, day) + kUnixDayOfEpoch);
}

void DateOfDay(int32_t dayNumber, int& year, int& month, int& day) {
    const int64_t z = int64_t{dayNumber} - kUnixDayOfEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

TDateTime MakeDateTime(int year, int month, int day, int32_t msOfDay) {
    const double d = DayNumber(year, month, day);
    // For 1899-12-29 at 06:00, d is -1 and t is 0.25, so the stamp is -1.25.
    const double t = static_cast<double>(msOfDay) / kMsPerDay;
    // Before the epoch the day counts down while the time still counts up.
    return d < 0 ? d - t : d + t;
}

bool DecodeDateTime(TDateTime dt, int32_t& dayNumber, int32_t& msOfDay) {
    dayNumber = 0;
    msOfDay = 0;
    // A time of day moves a stamp on day kFirstDay below kFirstDay, down towards kFirstDay - 1, so
    // the lower bound sits one whole day lower.
    if (!std::isfinite(dt) || dt <= kFirstDay - 1 || dt >= kDayAfterLast) return false;
    const double whole = std::trunc(dt);
    // fabs takes the fraction's magnitude, so -1.25 decodes to day -1 and 21600000 ms.
    const double ms = std::nearbyint(std::fabs(dt - whole) * kMsPerDay);
    dayNumber = static_cast<int32_t>(whole);
    msOfDay = static_cast<int32_t>(ms);
    // Rounding can reach a whole day: 10.99999999999 rounds to 86400000 ms and becomes day 11 at 0
    // ms.
    if (msOfDay >= kMsPerDay) {
        msOfDay -= kMsPerDay;
        ++dayNumber;
    }
    return true;
}

TDateTime DateTimeOf(const SystemTime& t) {
    const int32_t ms = t.wHour * 3600000 + t.wMinute * 60000 + t.wSecond * 1000 + t.wMilliseconds;
    return MakeDateTime(t.wYear, t.wMonth, t.wDay, ms);
}

}  // namespace vt8
