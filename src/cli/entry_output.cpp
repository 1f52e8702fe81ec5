/*
 * Turns log entries into output. Text comes from the formatter's lines (PrepareTelOutput, then
 * NextTelLine until an empty line). JSON is one object per entry: a head of numbers, time,
 * direction, status and hex bytes, followed by the formatted lines. ApplyOutputChoice and
 * UseOutputFilter write the run's choices into the program's settings before any entry is printed.
 * EntryPrinter ties these together, keeping one T_TeleAusgabe that it reuses for each entry it
 * prints.
 */
#include "cli/entry_output.h"

#include <algorithm>

#include "cli/options.h"
#include "core/display/telegram_formatter.h"
#include "core/log/filter.h"
#include "core/log/filter_file.h"
#include "core/foundation/tdatetime.h"

namespace vt8::cli {

namespace {

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte decides the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4. A continuation byte or 0xF8 and above gives 0. For example, 0xC3 0xA9
    // gives 2.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

const char* DirectionName(int ek) {
    // Index 0 is unused; direction codes 1..4 pick a name, and any other code gives the empty
    // string.
    static const char* const names[] = {"", "E1", "S1", "E2", "S2"};
    return ek >= 1 && ek <= 4 ? names[ek] : "";
}

}  // namespace

void ApplyOutputChoice(Program& p, const OutputChoice& choice) {
    // Format 0 leaves the format of the settings unchanged.
    if (choice.format != 0) p.einst.format = choice.format;
    // The export format always carries its time columns.
    if (p.einst.format == 7) p.einst.zeit = true;
    else if (choice.timeColumn >= 0) p.einst.zeit = choice.timeColumn == 1;
}

int LoadOutputFilter(const char* command, const std::string& file, T_Filter& filter) {
    switch (LoadFilterFile(file, filter)) {
        case FilterFileResult::Ok: return 0;
        case FilterFileResult::CannotOpen: return Fail(command, file + ": cannot be read");
        case FilterFileResult::WrongSize: return Fail(command, file + ": not a filter file (wrong size)");
        case FilterFileResult::BadContent: return Fail(command, file + ": not a filter file (values out of range)");
    }
    // Reached only for a result outside the four cases the switch names.
    return kExitFailure;
}

void UseOutputFilter(T_Filter& outputFilter, const T_Filter& filter) {
    outputFilter = filter;
    // The filter is switched on whatever its file said before it is normalised for use.
    outputFilter.aktiv = 1;
    NormaliseFilter(outputFilter);
}

std::vector<std::string> EntryLines(Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr) {
    std::vector<std::string> lines;
    PrepareTelOutput(p, ta, te, oldestNr);
    // The formatter signals its last line with empty text, so an entry's lines never include an
    // empty one.
    for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) lines.push_back(l.text);
    return lines;
}

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    // Characters that need no escape are copied as whole runs from plain up to i, not one by one.
    size_t plain = 0;  // start of the run of characters taken as they are
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        const size_t n = c < 0x80 ? 1 : Utf8Length(text, i);
        if (n > 1) {
            i += n;
            continue;
        }
        out.append(text, plain, i - plain);
        if (n == 0) out += "\\ufffd";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        ++i;
        plain = i;
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

std::string JsonString(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

std::string TimeStampText(TDateTime dt) {
    int32_t day = 0, ms = 0;
    if (!DecodeDateTime(dt, day, ms)) return {};
    int y = 0, m = 0, d = 0;
    DateOfDay(day, y, m, d);
    char buf[40];
    // ms counts milliseconds since midnight. For example, 45296789 gives 12:34:56.789.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return buf;
}

void AppendEntryJsonHead(std::string& j, const Program& p, const T_Telegramm& te, int32_t oldestNr) {
    static const char kHex[] = "0123456789ABCDEF";
    auto number = [&j](const char* key, int64_t v) {
        j += key;
        j += std::to_string(v);
    };
    number("{\"nr\":", te.nr);
    // The entry's position counted from the oldest entry, which is 1. For example, nr 1005 with
    // oldestNr 1001 gives 5.
    number(",\"shown_nr\":", static_cast<int64_t>(te.nr) - oldestNr + 1);
    const std::string time = TimeStampText(te.dt);
    j += ",\"time\":";
    if (time.empty()) j += "null";
    else AppendJsonString(j, time);
    number(",\"dir\":", te.ek);
    j += ",\"dir_name\":";
    AppendJsonString(j, DirectionName(te.ek));
    number(",\"kind\":", te.ta);
    number(",\"stat\":", te.stat);
    j += ",\"status\":";
    AppendJsonString(j, StatusText(p.av.TxtList, p.einst, te));
    j += ",\"sound\":";
    j += te.stat == kStatSound ? "true" : "false";
    number(",\"station\":", te.st);
    number(",\"sl\":", te.sl);
    number(",\"da\":", te.da);
    number(",\"tnr\":", te.tnr);
    number(",\"lg\":", te.lg);
    j += ",\"bytes\":\"";
    // The length is clamped to the frame buffer, so a negative lg prints no bytes and a large one
    // stops at the buffer's end. Bytes are uppercase and space-separated: 0x0A and 0xF3 give "0A
    // F3".
    const int count = std::clamp<int>(te.lg, 0, static_cast<int>(sizeof te.b));
    for (int i = 0; i < count; ++i) {
        if (i) j += ' ';
        j += kHex[te.b[i] >> 4];
        j += kHex[te.b[i] & 15];
    }
    // The head leaves the lines array open; each caller appends the lines and closes with "]}".
    j += "\",\"lines\":[";
}

std::string EntryJson(const Program& p, const T_Telegramm& te, int32_t oldestNr,
                      const std::vector<std::string>& lines) {
    std::string j;
    AppendEntryJsonHead(j, p, te, oldestNr);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) j += ',';
        AppendJsonString(j, lines[i]);
    }
    return j + "]}";
}

// Gives the same JSON as EntryJson, but takes the lines straight from the formatter without
// collecting them in a vector first.
void AppendEntryJson(std::string& out, Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr) {
    AppendEntryJsonHead(out, p, te, oldestNr);
    PrepareTelOutput(p, ta, te, oldestNr);
    bool first = true;
    for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, l.text);
    }
    out += "]}";
}

void EntryPrinter::print(const T_Telegramm& te, int32_t oldestNr) {
    const std::vector<std::string> lines = EntryLines(p_, ta_, te, oldestNr);
    if (json_) {
        std::fprintf(out_, "%s\n", EntryJson(p_, te, oldestNr, lines).c_str());
    } else {
        for (const std::string& l : lines) std::fprintf(out_, "%s\n", l.c_str());
        // The blank line that separates entries is left out after an entry with no lines and in
        // the export format 7.
        if (!lines.empty() && p_.einst.format != 7) std::fputc('\n', out_);
    }
    // Flushed after each entry so that a reader of a pipe sees every entry as soon as it is
    // printed.
    std::fflush(out_);
}

}  // namespace vt8::cli
