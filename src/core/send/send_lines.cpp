/*
 * Converts send telegrams and lists to and from text lines whose fields are each ended by the
 * separator av.tz. A telegram file has three lines: the header, the telegram's row and its
 * payload. A list file has the header and then the rows up to the last one that is not empty.
 * Reading goes field by field with range checks. A row line with 17 or more separators is read as
 * an export line of the log, with its fields at fixed positions. File reads pass through
 * ReadFileLimited and TextLines, and writes through TextFileBytes and a replacer.
 */
#include "core/send/send_defaults.h"
#include "core/send/send_lines.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/conversions.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_objects.h"

namespace vt8 {

namespace {

// These are the fewest separators a header, a row and an export line must have. A written row has
// exactly 15 fields.
constexpr int kHeaderMinSeparators = 12;
constexpr int kRowSeparators = 15;
constexpr int kExportMinSeparators = 17;
// A text file of these kinds is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxTextFileBytes = 4 * 1024 * 1024;
// One header line plus at most 400 rows. Further lines are ignored.
constexpr size_t kMaxListLines = 1 + kListRows;

// Example: "300" with the range 0..255 gives nullopt, as does text that does not parse.
std::optional<int32_t> InRange(std::string_view text, int32_t low, int32_t high) {
    const std::optional<int32_t> v = ParseInt(text);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

// Reads the fields of a line one after the other.
class FieldReader {
public:
    FieldReader(const T_AllgVar& av, std::string_view line) : av_(av), rest_(line) {}
    // Each call removes the next field from the rest of the line, so fields are read strictly in
    // order.
    std::string Text() { return TakeTzField(av_, rest_); }
    std::optional<int32_t> Number(int32_t low, int32_t high) { return InRange(Text(), low, high); }

private:
    const T_AllgVar& av_;
    std::string rest_;
};

// Every value is followed by the separator, so each written line ends with one.
void Append(std::string& line, const T_AllgVar& av, int64_t value) {
    line += std::to_string(value);
    line += av.tz;
}

// Bytes of daten a payload line carries: what the type uses of its count.
int PayloadLineBytes(const T_SeTe& te) {
    // Example: a bits type with anz 20 writes (20+7)/8 = 3 bytes, impulses with anz 5 write 10
    // bytes, and other types write anz bytes. All are capped at kPayloadBytes, and a negative anz
    // counts as 0.
    const int anz = std::max(te.anz, 0);
    switch (te.def.obj.typ) {
        case kTypeBits:
        case kTypeBytes: return std::min((anz + 7) / 8, kPayloadBytes);
        case kTypeImpulses: return std::min(2 * anz, kPayloadBytes);
        default: return std::min(anz, kPayloadBytes);
    }
}

// This is the highest anz that ReadPayloadLine accepts for each type.
int PayloadCountLimit(int typ) {
    switch (typ) {
        case kTypeBits:
        case kTypeBytes: return kPayloadBits;
        case kTypeImpulses: return kImpulseValuesStored;
        default: return kPayloadBytes - 1;
    }
}

// Fields 10 and 12 to 15 are required. Information bytes 16 to 24 become 0 when missing or out of
// range. The row is always active, and its type is derived from the header values by TypeIndex.
std::optional<T_SeObj> ReadExportLine(const T_AllgVar& av, int32_t ueb17, std::string_view line) {
    const auto field = [&](int k, int32_t high) { return InRange(Field(av, line, k), 0, high); };
    const auto tnr = field(15, 1023);
    const auto lg = field(14, 7);
    const auto da = field(10, 3);
    const auto sys = field(13, 7);
    const auto tfk = field(12, 31);
    if (!tnr || !lg || !da || !sys || !tfk) return std::nullopt;
    T_SeObj o{};
    o.akt = 1;
    o.tnr = static_cast<uint16_t>(*tnr);
    o.lg = static_cast<uint8_t>(*lg);
    o.da = static_cast<uint8_t>(*da);
    o.sys = static_cast<uint8_t>(*sys);
    o.typ = static_cast<int8_t>(TypeIndex(*da, *lg, *tnr, *tfk, ueb17));
    for (int i = 0; i < 9; ++i) o.b[i] = static_cast<uint8_t>(field(16 + i, 255).value_or(0));
    return o;
}

}  // namespace

// Separators, CR and LF in the name become spaces, so the line splits back into the same fields.
// The 18 numbers follow in the order of ReadHeaderLine's range table.
std::string HeaderLine(const T_AllgVar& av, const T_SeDef& d) {
    std::string name = ShortStringToUtf8(d.bez, sizeof d.bez);
    std::replace_if(
        name.begin(), name.end(), [&](char c) { return c == av.tz || c == '\r' || c == '\n'; }, ' ');
    std::string line = name;
    line += av.tz;
    for (int64_t v : {d.anst, d.min, d.anstTNr, d.anstDa, d.anstByte, d.anzT, d.send, d.anzO, d.wzt})
        Append(line, av, v);
    Append(line, av, d.obj.typ);
    for (int64_t v : {d.stNr, d.tge, d.tfk, d.ueb}) Append(line, av, v);
    for (int64_t v : {int64_t{d.obj.da}, int64_t{d.obj.sys}, int64_t{d.obj.tnr}, int64_t{d.obj.lg}})
        Append(line, av, v);
    return line;
}

bool ReadHeaderLine(const T_AllgVar& av, std::string_view line, T_SeDef& d) {
    // A line with too few separators is rejected before any field is read.
    if (CountSeparators(av, line) < kHeaderMinSeparators) return false;
    FieldReader r(av, line);
    const std::string name = r.Text();
    // Order and ranges of the fields after the name.
    static constexpr int32_t kRange[18][2] = {
        {0, 4},    {0, kHeaderMaxMin}, {0, 1023},          {0, 3},    {0, 255},    {0, 100000},
        {0, 4},    {0, kHeaderMaxAnzO}, {0, kHeaderMaxWzt}, {-1, kTypeImpulses}, {0, kMaxStations},
        {0, 1},    {0, 31},            {0, 1},             {0, 3},    {0, 7},      {0, 1023},
        {0, 7}};
    // All 18 values are checked before d is touched, so a bad line leaves d unchanged.
    int32_t v[18];
    for (int i = 0; i < 18; ++i) {
        const std::optional<int32_t> n = r.Number(kRange[i][0], kRange[i][1]);
        if (!n) return false;
        v[i] = *n;
    }
    Utf8ToShortString(name, d.bez, sizeof d.bez);
    d.anst = v[0];
    d.min = v[1];
    d.anstTNr = v[2];
    d.anstDa = v[3];
    d.anstByte = v[4];
    d.anzT = v[5];
    d.send = v[6];
    d.anzO = v[7];
    d.wzt = v[8];
    d.obj.typ = static_cast<int8_t>(v[9]);
    d.stNr = v[10];
    d.tge = v[11];
    d.tfk = v[12];
    d.ueb = v[13];
    d.obj.da = static_cast<uint8_t>(v[14]);
    d.obj.sys = static_cast<uint8_t>(v[15]);
    d.obj.tnr = static_cast<uint16_t>(v[16]);
    d.obj.lg = static_cast<uint8_t>(v[17]);
    return true;
}

// Writes akt, typ, da, sys, tnr and lg, then the information bytes, in the order ReadRowLine reads
// them.
std::string RowLine(const T_AllgVar& av, const T_SeObj& o) {
    std::string line;
    for (int64_t v : {int64_t{o.akt}, int64_t{o.typ}, int64_t{o.da}, int64_t{o.sys}, int64_t{o.tnr},
                      int64_t{o.lg}})
        Append(line, av, v);
    for (uint8_t b : o.b) Append(line, av, b);
    return line;
}

std::optional<T_SeObj> ReadRowLine(const T_AllgVar& av, int32_t ueb17, std::string_view line) {
    const int separators = CountSeparators(av, line);
    // A line with 15 or 16 separators is read as a plain row.
    if (separators < kRowSeparators) return std::nullopt;
    if (separators >= kExportMinSeparators) return ReadExportLine(av, ueb17, line);
    FieldReader r(av, line);
    const auto akt = r.Number(0, 1);
    // A row read from an export line may have no type (-1); it must survive
    // being written and read again.
    const auto typ = r.Number(-1, kOrdinaryTypes - 1);
    const auto da = r.Number(0, 3);
    const auto sys = r.Number(0, 7);
    const auto tnr = r.Number(0, 1023);
    const auto lg = r.Number(0, 7);
    // sys and the information bytes are optional: if missing or out of range they become 0. The
    // other fields make the line invalid.
    if (!akt || !typ || !da || !tnr || !lg) return std::nullopt;
    T_SeObj o{};
    o.akt = static_cast<uint8_t>(*akt);
    o.typ = static_cast<int8_t>(*typ);
    o.da = static_cast<uint8_t>(*da);
    o.sys = static_cast<uint8_t>(sys.value_or(0));
    o.tnr = static_cast<uint16_t>(*tnr);
    o.lg = static_cast<uint8_t>(*lg);
    for (uint8_t& b : o.b) b = static_cast<uint8_t>(r.Number(0, 255).value_or(0));
    return o;
}

// Writes the count first, then only as many bytes as PayloadLineBytes gives.
std::string PayloadLine(const T_AllgVar& av, const T_SeTe& te) {
    std::string line;
    Append(line, av, te.anz);
    const int n = PayloadLineBytes(te);
    for (int i = 0; i < n; ++i) Append(line, av, te.daten[i]);
    return line;
}

// anz is checked against the limit of the type already in te, so the row must be read first. Bytes
// are taken up to the first missing or invalid field, and later bytes keep their old values.
bool ReadPayloadLine(const T_AllgVar& av, std::string_view line, T_SeTe& te) {
    FieldReader r(av, line);
    const auto anz = r.Number(0, PayloadCountLimit(te.def.obj.typ));
    if (!anz) return false;
    te.anz = *anz;
    for (uint8_t& b : te.daten) {
        const auto v = r.Number(0, 255);
        if (!v) break;
        b = static_cast<uint8_t>(*v);
    }
    return true;
}

std::vector<std::string> TelegramFileLines(const T_AllgVar& av, const T_SeTe& te) {
    return {HeaderLine(av, te.def), RowLine(av, te.def.obj), PayloadLine(av, te)};
}

std::vector<std::string> ListFileLines(const T_AllgVar& av, const T_SeLi& li) {
    // Trailing empty rows are dropped, but row 1 is always written. Example: only rows 1 to 3 used
    // gives the header and 3 rows. An empty list gives the header and 1 row.
    int last = kListRows;
    while (last > 1 && IsEmptyRow(li.objs[last - 1])) --last;
    std::vector<std::string> lines{HeaderLine(av, li.def)};
    for (int r = 0; r < last; ++r) lines.push_back(RowLine(av, li.objs[r]));
    return lines;
}

bool ReadTelegramLines(const T_AllgVar& av, int32_t ueb17, const std::vector<std::string>& lines, T_SeTe& te) {
    // Only too few lines make this fail. A bad header, row or payload line just leaves that part
    // as it was.
    if (lines.size() < 3) return false;
    ReadHeaderLine(av, lines[0], te.def);
    if (const auto o = ReadRowLine(av, ueb17, lines[1])) te.def.obj = *o;
    ReadPayloadLine(av, lines[2], te);
    return true;
}

bool ReadListLines(const T_AllgVar& av, int32_t ueb17, const std::vector<std::string>& lines, T_SeLi& li) {
    if (lines.size() < 2) return false;
    ReadHeaderLine(av, lines[0], li.def);
    // Valid rows are packed in order, so a line that is no row moves the rows after it up. The
    // line cap keeps row within 400.
    std::fill(std::begin(li.objs), std::end(li.objs), EmptySeObj());
    int row = 0;
    const size_t end = std::min(lines.size(), kMaxListLines);
    for (size_t i = 1; i < end; ++i)
        if (const auto o = ReadRowLine(av, ueb17, lines[i])) li.objs[row++] = *o;
    return true;
}

bool WriteTelegramFile(const T_AllgVar& av, const std::string& path, const T_SeTe& te, FileReplacer replace) {
    // A null replacer gives false without building the file.
    return replace != nullptr && replace(path, TextFileBytes(TelegramFileLines(av, te)));
}

bool WriteListFile(const T_AllgVar& av, const std::string& path, const T_SeLi& li, FileReplacer replace) {
    return replace != nullptr && replace(path, TextFileBytes(ListFileLines(av, li)));
}

bool ReadTelegramFile(const T_AllgVar& av, int32_t ueb17, const std::string& path, T_SeTe& te) {
    // The limit keeps a file far too large for this kind from being read whole.
    const auto bytes = ReadFileLimited(path, kMaxTextFileBytes);
    return bytes && ReadTelegramLines(av, ueb17, TextLines(*bytes), te);
}

bool ReadListFile(const T_AllgVar& av, int32_t ueb17, const std::string& path, T_SeLi& li) {
    const auto bytes = ReadFileLimited(path, kMaxTextFileBytes);
    return bytes && ReadListLines(av, ueb17, TextLines(*bytes), li);
}

}  // namespace vt8
