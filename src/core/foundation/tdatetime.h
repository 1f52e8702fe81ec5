#pragma once
// Time stamps as the records store them: days since 30 December 1899, the
// fraction being the time of day.
#include <cstdint>

#include "core/foundation/clock.h"

namespace vt8 {

using TDateTime = double;

constexpr int32_t kMsPerDay = 86400000;

// Day number of a calendar date (1899-12-30 = 0). Month and day are not checked
// against the calendar beyond the arithmetic; callers pass real dates.
int32_t DayNumber(int year, int month, int day);

// The date of a day number (inverse of DayNumber).
void DateOfDay(int32_t dayNumber, int& year, int& month, int& day);

// date + msOfDay / 86400000.
TDateTime MakeDateTime(int year, int month, int day, int32_t msOfDay);

// Splits a time stamp into its day number and its millisecond of the day,
// rounded to the nearest millisecond (a stamp that rounds up to midnight
// belongs to the next day). Before the epoch the whole part counts the days
// back and the fraction's magnitude is the time of day. A stamp read from a
// file may hold anything: one that is not finite or lies outside the years
// 1..9999 gives false and 0, 0.
bool DecodeDateTime(TDateTime dt, int32_t& dayNumber, int32_t& msOfDay);

// The time stamp of a local time as the clock reports it.
TDateTime DateTimeOf(const SystemTime& t);

}  // namespace vt8
