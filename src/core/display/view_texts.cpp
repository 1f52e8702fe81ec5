/*
 * Builds the fixed texts of the views: the status line and column heading that ClearView draws,
 * and date helpers. LongDate spells a date from its day number, in German for language 0 and in
 * English for any other, using its own name tables rather than the catalogue.
 */
#include "core/display/view_texts.h"

#include "core/app/program.h"
#include "core/display/display_texts.h"
#include "core/display/telegram_formatter.h"

namespace vt8 {

namespace {

constexpr int kViewKindText = 421;      // + ausgonl
constexpr int kUnfilteredText = 1212;
constexpr int kFilteredText = 1213;
constexpr int kViewOptionText = 407;    // + format, + zeit
constexpr int kExportHeadingText = 1173;
constexpr int kColumnHeadingText = 178;

constexpr const char* kWeekdaysDe[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
constexpr const char* kWeekdaysEn[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthsDe[12] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                       "Juli", "August", "September", "Oktober", "November",
                                       "Dezember"};
constexpr const char* kMonthsEn[12] = {"January", "February", "March", "April", "May", "June",
                                       "July", "August", "September", "October", "November",
                                       "December"};

}  // namespace

std::string ViewStatusText(const Program& p) {
    const TextList& texts = p.av.TxtList;
    // The view counts as filtered when aflt is active, or when lflt is active in the online view.
    const bool filtered = p.ap.aflt.aktiv || (p.ap.lflt.aktiv && p.einst.ausgonl);
    // Format 2..8 reads texts 409..415 and zeit reads 407 or 408, so the two parts never pick the
    // same text.
    return CatalogueText(texts, kViewKindText + (p.einst.ausgonl ? 1 : 0)) +
           Txt(texts, filtered ? kFilteredText : kUnfilteredText) +
           CatalogueText(texts, int64_t{kViewOptionText} + p.einst.format) +
           CatalogueText(texts, kViewOptionText + (p.einst.zeit ? 1 : 0));
}

const std::string& ColumnHeadingText(const TextList& texts, const T_Einst& einst) {
    return Txt(texts, einst.format == kFormatExport ? kExportHeadingText : kColumnHeadingText);
}

// Only the whole day number is kept; the milliseconds are dropped.
int32_t DayOfStamp(TDateTime dt) {
    int32_t day = 0;
    int32_t ms = 0;
    DecodeDateTime(dt, day, ms);
    return day;
}

std::string LongDate(TDateTime dt, int language) {
    int32_t dayNumber = 0;
    int32_t ms = 0;
    // A stamp that does not decode gives an empty string.
    if (!DecodeDateTime(dt, dayNumber, ms)) return {};
    int year = 0;
    int month = 0;
    int day = 0;
    DateOfDay(dayNumber, year, month, day);
    // Adding 7 keeps the remainder non-negative for days before day 0, and adding 6 maps day 0 to
    // Saturday. Day 1 gives 0 (Sunday), day -1 gives 5 (Friday).
    const int weekday = ((dayNumber % 7) + 7 + 6) % 7;  // day 0, 30 Dec 1899, was a Saturday
    // German order is "weekday, day. month year"; English is "weekday, month day, year".
    if (language == 0)
        return std::string(kWeekdaysDe[weekday]) + ", " + std::to_string(day) + ". " +
               kMonthsDe[month - 1] + " " + std::to_string(year);
    return std::string(kWeekdaysEn[weekday]) + ", " + kMonthsEn[month - 1] + " " +
           std::to_string(day) + ", " + std::to_string(year);
}

}  // namespace vt8
