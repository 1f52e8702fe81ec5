/*
 * Reads element text files into a table sorted by key. ParseElementTexts splits the text into
 * lines, and ParseLine checks each line's fields. ParseLine then expands a number range into one
 * entry per telegram number, all sharing one text. Lines that are faulty or that find the table
 * full are counted for ElementErrorReport. After a stable sort by key, FindElement searches the
 * table by binary search. The index accessors clamp to both anz and the vector size.
 */
#include "core/display/element_texts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/app/program.h"
#include "core/display/colour_table.h"
#include "core/foundation/regular_file.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/text_format.h"

namespace vt8 {

namespace {

constexpr size_t kReserveStep = 10000;

// Trims only spaces and tabs; an all-blank view becomes empty.
std::string_view Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Decimal digits only, within low..high.
std::optional<int> Decimal(std::string_view s, int low, int high) {
    s = Trim(s);
    // The digit check rejects signs, so "-1" and "+2" are faulty. from_chars still catches
    // overflow. " 12 " gives 12.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
    return v;
}

// "a" or "a-b"; without a dash b is nullopt.
struct Pair {
    std::optional<int> first;
    std::optional<int> second;
    bool hasSecond = false;
};

// "5-" sets hasSecond with no second value, which callers count as faulty; "3" leaves hasSecond
// false.
Pair ParsePair(std::string_view s, int high) {
    Pair p;
    const size_t dash = s.find('-');
    p.first = Decimal(s.substr(0, dash), 0, high);
    if (dash != std::string_view::npos) {
        p.hasSecond = true;
        p.second = Decimal(s.substr(dash + 1), 0, high);
    }
    return p;
}

std::vector<std::string_view> SplitFields(std::string_view line, char tz) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(tz, start);
        fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    // Pads to six fields with empty views, so f[0] to f[5] always exist. Missing trailing fields
    // read as empty.
    fields.resize(std::max<size_t>(fields.size(), 6));
    return fields;
}

enum class LineResult { Taken, Faulty, TableFull };

// The entries of one line. textBytes counts the texts taken so far.
LineResult ParseLine(const TextList& texts, std::string_view line, char tz, T_ElTab& out, size_t& textBytes) {
    const std::vector<std::string_view> f = SplitFields(line, tz);
    const std::optional<int> tfk = Decimal(f[0], 0, 1);
    const std::optional<int> da = Decimal(f[1], 0, 3);
    const Pair range = ParsePair(f[2], 1023);
    if (!tfk || !da || !range.first || (range.hasSecond && !range.second)) return LineResult::Faulty;

    uint16_t colour = 0;
    const std::string_view cf = Trim(f[3]);
    // Empty or "0" means no colour. "f-b" packs the foreground into the low byte and the
    // background into the high byte: "3-7" gives 0x0703.
    if (!cf.empty() && cf != "0") {
        const Pair c = ParsePair(cf, kColourCount - 1);
        if (!c.first || (c.hasSecond && !c.second)) return LineResult::Faulty;
        colour = static_cast<uint16_t>(*c.first | (c.second.value_or(0) << 8));
    }

    uint8_t type = 0;
    if (!Trim(f[5]).empty()) {
        const int t = ParseTypeCode(texts, f[5]);
        // A type code that ParseTypeCode answers with 0 or less makes the line faulty.
        if (t <= 0) return LineResult::Faulty;
        type = static_cast<uint8_t>(t);
    }

    // A range written high to low stands for the same numbers.
    const int n = std::min(*range.first, range.second.value_or(*range.first));
    const int m = std::max(*range.first, range.second.value_or(*range.first));
    // Both limits are checked before any entry is added, so a refused line adds nothing. A range
    // of 0-1023 needs 1024 free entries.
    if (out.size() + static_cast<size_t>(m - n + 1) > kMaxElements) return LineResult::TableFull;
    if (textBytes + f[4].size() > kMaxElementTextBytes) return LineResult::TableFull;
    textBytes += f[4].size();
    const auto text = std::make_shared<const std::string>(f[4]);
    for (int t = n; t <= m; ++t) {
        // Capacity grows in fixed steps of 10000 rather than by the vector's own growth.
        if (out.size() == out.capacity()) out.reserve(out.capacity() + kReserveStep);
        out.push_back({ElementKey(*tfk, *da, t), text, colour, type, 0});
    }
    return LineResult::Taken;
}

}  // namespace

uint32_t ElementKey(int tfk, int da, int telNr) {
    // Any nonzero Tfk becomes bit 24. Tfk 1, data kind 2 and number 5 give 0x01020005.
    return (static_cast<uint32_t>(tfk != 0) << 24) | (static_cast<uint32_t>(da & 0xFF) << 16) |
           static_cast<uint32_t>(telNr & 0xFFFF);
}

ElementParseResult ParseElementTexts(const TextList& texts, char tz, std::string_view text,
                                     T_TxtVar& txt) {
    ElementParseResult r;
    T_ElTab entries;
    entries.reserve(kReserveStep);
    int lineNo = 0;
    size_t pos = 0;
    size_t textBytes = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines count as neither faulty nor refused, but lineNo still advances, so
        // reported numbers match the file.
        if (line.empty() || line.front() == tz || line.find(tz) == std::string_view::npos) continue;
        const LineResult taken = ParseLine(texts, line, tz, entries, textBytes);
        if (taken == LineResult::Taken) continue;
        if (taken == LineResult::TableFull) {
            // Every refused line is counted, but only the first one's number is kept.
            if (r.notTaken++ == 0) r.firstNotTaken = lineNo;
            continue;
        }
        ++r.faulty;
        if (r.faulty <= kElementListedLines) {
            r.lineList += (r.faulty - 1) % 10 == 0 ? "\r\n" + Txt(texts, kElementErrorLineText) : ",  ";
            r.lineList += std::to_string(lineNo);
        }
    }
    entries.shrink_to_fit();
    // Stable, so that entries of one key keep the order of the file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const T_Element& x, const T_Element& y) { return x.id < y.id; });
    txt.a = std::move(entries);
    txt.anz = static_cast<int32_t>(txt.a.size());
    // A new table has no last failed lookup.
    txt.li = -1;
    return r;
}

std::string ElementErrorReport(const TextList& texts, const std::string& fileName,
                               const ElementParseResult& result) {
    std::string report;
    if (result.faulty > 0) report = FormatText(Txt(texts, kElementErrorText), {fileName, result.faulty}) + result.lineList;
    if (result.notTaken > 0) {
        if (!report.empty()) report += "\r\n\r\n";
        report += FormatText(Txt(texts, kElementTableFullText), {result.notTaken, fileName, result.firstNotTaken});
    }
    return report;
}

bool LoadElementTexts(Program& p, const std::string& fileName) {
    if (fileName.empty()) return false;
    const std::optional<std::string> bytes = ReadRegularFile(fileName, kMaxElementFileBytes);
    if (!bytes) return false;
    const ElementParseResult r = ParseElementTexts(p.av.TxtList, p.av.tz, DecodeText(*bytes), p.txt);
    p.av.dtTxt = fileName;
    // The table is replaced even when lines were faulty. The report goes out only when a host is
    // attached.
    if ((r.faulty > 0 || r.notTaken > 0) && p.host != nullptr) {
        p.host->notice(ElementErrorReport(p.av.TxtList, fileName, r), NoticeSymbol::Error,
                       NoticeButtons::Ok);
    }
    return true;
}

void ClearElementTexts(T_TxtVar& txt) {
    txt.a.clear();
    txt.anz = 0;
    txt.li = -1;
}

int FindElement(T_TxtVar& txt, uint32_t key) {
    // Clamping anz to the vector size keeps a stale anz from reading past the entries.
    const int n = std::clamp<int>(txt.anz, 0, static_cast<int>(txt.a.size()));
    const auto begin = txt.a.begin();
    const auto it = std::lower_bound(begin, begin + n, key,
                                     [](const T_Element& e, uint32_t k) { return e.id < k; });
    // lower_bound finds the first of equal keys, which by the stable sort is the first in file
    // order.
    if (it != begin + n && it->id == key) return static_cast<int>(it - begin);
    // Set to the last entry with a smaller key, or -1 when the key is below all entries.
    txt.li = static_cast<int>(it - begin) - 1;
    return -1;
}

namespace {

const T_Element* EntryAt(const T_TxtVar& txt, int index) {
    const int n = std::min<int>(txt.anz, static_cast<int>(txt.a.size()));
    return index >= 0 && index < n ? &txt.a[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

const std::string& ElementText(const T_TxtVar& txt, int index) {
    static const std::string kNone;
    const T_Element* e = EntryAt(txt, index);
    // An entry without a text also gives the empty string.
    return e != nullptr && e->s0 ? *e->s0 : kNone;
}

uint16_t ElementColour(const T_TxtVar& txt, int index) {
    const T_Element* e = EntryAt(txt, index);
    return e != nullptr ? e->cl : 0;
}

uint8_t ElementType(const T_TxtVar& txt, int index) {
    const T_Element* e = EntryAt(txt, index);
    return e != nullptr ? e->typ : 0;
}

}  // namespace vt8
