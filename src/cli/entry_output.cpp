#include "cli/entry_output.h"

#include <algorithm>

#include "core/display/telegram_formatter.h"
#include "core/foundation/tdatetime.h"

namespace vt8::cli {

namespace {

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

const char* DirectionName(int ek) {
    static const char* const names[] = {"", "E1", "S1", "E2", "S2"};
    return ek >= 1 && ek <= 4 ? names[ek] : "";
}

}  // namespace

void ApplyOutputChoice(Program& p, const OutputChoice& choice) {
    if (choice.format != 0) p.einst.format = choice.format;
    // The export format always carries its time columns.
    if (p.einst.format == 7) p.einst.zeit = true;
    else if (choice.timeColumn >= 0) p.einst.zeit = choice.timeColumn == 1;
}

std::vector<std::string> EntryLines(Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr) {
    std::vector<std::string> lines;
    PrepareTelOutput(p, ta, te, oldestNr);
    for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) lines.push_back(l.text);
    return lines;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    return out + "\"";
}

std::string TimeStampText(TDateTime dt) {
    int32_t day = 0, ms = 0;
    if (!DecodeDateTime(dt, day, ms)) return {};
    int y = 0, m = 0, d = 0;
    DateOfDay(day, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return buf;
}

std::string EntryJson(const Program& p, const T_Telegramm& te, int32_t oldestNr,
                      const std::vector<std::string>& lines) {
    std::string hex;
    const int count = std::clamp<int>(te.lg, 0, static_cast<int>(sizeof te.b));
    for (int i = 0; i < count; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", te.b[i]);
        hex += buf;
    }
    const std::string time = TimeStampText(te.dt);
    std::string j = "{\"nr\":" + std::to_string(te.nr) +
                    ",\"shown_nr\":" + std::to_string(static_cast<int64_t>(te.nr) - oldestNr + 1) +
                    ",\"time\":" + (time.empty() ? std::string("null") : JsonString(time)) +
                    ",\"dir\":" + std::to_string(te.ek) + ",\"dir_name\":" + JsonString(DirectionName(te.ek)) +
                    ",\"kind\":" + std::to_string(te.ta) + ",\"stat\":" + std::to_string(te.stat) +
                    ",\"status\":" + JsonString(StatusText(p, te)) + ",\"sound\":" +
                    (te.stat == kStatSound ? "true" : "false") + ",\"station\":" + std::to_string(te.st) +
                    ",\"sl\":" + std::to_string(te.sl) + ",\"da\":" + std::to_string(te.da) +
                    ",\"tnr\":" + std::to_string(te.tnr) + ",\"lg\":" + std::to_string(te.lg) +
                    ",\"bytes\":" + JsonString(hex) + ",\"lines\":[";
    for (size_t i = 0; i < lines.size(); ++i) j += (i ? "," : "") + JsonString(lines[i]);
    return j + "]}";
}

void EntryPrinter::print(const T_Telegramm& te, int32_t oldestNr) {
    const std::vector<std::string> lines = EntryLines(p_, ta_, te, oldestNr);
    if (json_) {
        std::fprintf(out_, "%s\n", EntryJson(p_, te, oldestNr, lines).c_str());
    } else {
        for (const std::string& l : lines) std::fprintf(out_, "%s\n", l.c_str());
        if (!lines.empty() && p_.einst.format != 7) std::fputc('\n', out_);
    }
    std::fflush(out_);
}

}  // namespace vt8::cli
