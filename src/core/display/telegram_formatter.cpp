/*
 * Builds the display, print and export text of one log entry, one line per call. PrepareTelOutput
 * copies the entry into a T_TeleAusgabe and resets its line counter znr. Each AppendNextTelLine
 * call advances znr and builds one line: the heading line at znr 1, a data line from znr 2 on
 * (passed as k = znr - 2), or the export format's single line. Heading lines read and update
 * p.ta.dtalt, so each "d=" difference is measured from the heading drawn last in any run.
 * CountTelLines works out the line count from the entry and settings alone, for scrolling.
 */
#include "core/display/telegram_formatter.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/display/byte_series.h"
#include "core/display/colour_table.h"
#include "core/display/decoded_formats.h"
#include "core/display/display_texts.h"
#include "core/display/element_texts.h"
#include "core/display/port_event_record.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

// Catalogue texts of heading and status lines.
constexpr int kTypeNameText = 49;  // + typi
// Upper bound for typi in TelegramName; a larger type index shows no name.
constexpr int kMaxTypi = 76;       // type index 75 + 1
constexpr int kImpulseHeadingText = 271;
constexpr int kImpulseLowText = 286;
constexpr int kImpulseHighText = 287;
constexpr int kStatusText = 432;  // + stat
constexpr int kPortCountsText = 497;
constexpr int kFunctionListCount = 885;  // number of channel function names ...
constexpr int kFunctionText = 886;       // ... from here on
constexpr int kProtocolText = 1123;
constexpr int kTrafficText = 1126;
constexpr int kBitRateLabelText = 1128;
constexpr int kModemLineText = 917;  // + line 0..3

// The imp word that holds the impulse status shown in a heading line; an export line's impulse
// values start from it.
constexpr int kImpulseStatusWord = 4;
// Number of imp words; it caps the export loop so it stays inside the array.
constexpr int kImpWords = static_cast<int>(sizeof(T_Telegramm::imp) / sizeof(uint16_t));

// Text `value` of a list of `count` names starting at catalogue text `first`;
// empty for a value outside the list.
const std::string& ListName(const TextList& texts, int first, int32_t value, int count) {
    static const std::string kNone;
    // ListName(texts, 1123, 1, 3) returns text 1124. A value of 3 or -1 returns the empty string.
    return value >= 0 && value < count ? Txt(texts, first + value) : kNone;
}

// A message text is drawn as one line and written into one export line:
// control characters show as ".".
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
    }
    return text;
}

void AppendPortStatus(const TextList& texts, const T_Einst& einst, const T_Telegramm& te, std::string& s) {
    const NumberSeparators seps = ProgramSeparators(einst);
    const PortEventInfo info = ReadPortEventRecord(te);
    // Status text 432 + stat, with the port number st filled in.
    s += FormatText(CatalogueText(texts, kStatusText + te.stat), {te.st}, seps);
    const bool interfaceMode = IsInterfaceMode(info.prot);
    if (info.details) {
        s += ListName(texts, kFunctionText, info.fkt, TextInt(texts, kFunctionListCount, 0));
        s += ListName(texts, kProtocolText, info.prot, 3);
        // Any nonzero vka selects the second traffic name.
        s += ListName(texts, kTrafficText, info.vka != 0 ? 1 : 0, 2);
        s += Txt(texts, kBitRateLabelText) + std::to_string(info.baud[0]);
        if (interfaceMode) s += "/" + std::to_string(info.baud[1]) + "/" + std::to_string(info.baud[2]);
    }
    // Three counter groups appear only for an entry with details and an interface protocol.
    // Otherwise there are two, and direction ek + 2 is left out.
    const int groups = info.details && interfaceMode ? 3 : 2;
    for (int i = 0; i < groups; ++i) {
        s += FormatText(Txt(texts, kPortCountsText),
                        {DirectionName(texts, te.ek + i), static_cast<double>(info.telegrams[i]),
                         static_cast<double>(info.errors[i])},
                        seps);
    }
}

void AppendStatusText(const TextList& texts, const T_Einst& einst, const T_Telegramm& te, std::string& s) {
    // Most statuses add only their catalogue text. The line-related statuses put the direction
    // name first, and the port events add their counts.
    switch (te.stat) {
        case kStatCyclicAnswerMissing:
            s += DirectionName(texts, te.ek);
            s += "  ";
            s += Txt(texts, kStatusText + kStatCyclicAnswerMissing);
            break;
        case kStatText:
            s += DirectionName(texts, te.ek);
            s += "  ";
            // The message is taken from s0, converted to UTF-8 and flattened, so it cannot break
            // the line.
            s += OneLine(ShortStringToUtf8(te.s0, sizeof te.s0));
            break;
        case kStatModemChange:
            s += DirectionName(texts, te.ek);
            s += Txt(texts, kStatusText + kStatModemChange);
            // Bits 0..3 of st mark the modem lines that changed, and bits 4..7 their levels. For
            // st 0x13, line text 918 is added with '0', then 917 with '1'.
            for (int n = 3; n >= 0; --n) {
                if (((te.st >> n) & 1) != 0) {
                    s += Txt(texts, kModemLineText + n);
                    s += ((te.st >> (n + 4)) & 1) != 0 ? '1' : '0';
                }
            }
            break;
        case kStatPortOpened:
        case kStatPortClosed: AppendPortStatus(texts, einst, te, s); break;
        case kStatRtsChange:
            s += DirectionName(texts, te.ek);
            s += Txt(texts, kStatusText + kStatRtsChange);
            s += std::to_string(te.st);
            break;
        default: s += Txt(texts, kStatusText + te.stat);
    }
}

// The element entry of a sound line telegram: its type stands in for a
// missing one, its colours for the direction's.
void LookUpElement(const T_AllgVar& av, const T_AllgPar& ap, T_TxtVar& txt, T_TeleAusgabe& ta) {
    // The element key is built from the header's tfk, da and telNr. A key that is not found (idi <
    // 0) leaves typi and the colours as they are.
    const TelHeader h = ReadTelHeader(av, ap, ta.te);
    ta.id = static_cast<int32_t>(ElementKey(h.tfk, h.da, h.telNr));
    ta.idi = FindElement(txt, static_cast<uint32_t>(ta.id));
    if (ta.idi < 0) return;
    if (ta.te.typi == 0) ta.te.typi = ElementType(txt, ta.idi);
    ta.tcl = OverlayColour(ta.tcl, ElementColour(txt, ta.idi));
}

// A line telegram that carries no type (received ones, most log entries) is
// classified once, before its first line: the heading's name and the decoded
// data line then read the same type, whether a heading is drawn or not.
void ClassifyUntyped(const T_AllgVar& av, const T_AllgPar& ap, T_TeleAusgabe& ta) {
    // Only telegram entries with no type and a status above 26 are classified. ClassifyTelegram
    // writes into ta.te, the copy made by PrepareTelOutput.
    if (ta.te.ta == kTaTelegram && ta.te.typi == 0 && ta.te.stat > 26) ClassifyTelegram(av, ap, ta.te);
}

const std::string& TelegramName(const TextList& texts, const T_TxtVar& txt, const T_TeleAusgabe& ta) {
    static const std::string kNone;
    // A found element's own text takes precedence over the type name.
    if (ta.idi >= 0) return ElementText(txt, ta.idi);
    const int typi = ta.te.typi;
    return typi > 0 && typi <= kMaxTypi ? Txt(texts, kTypeNameText + typi) : kNone;
}

void AppendHeadingLine(Program& p, T_TeleAusgabe& ta, std::string& s) {
    const T_Telegramm& te = ta.te;
    const TextList& texts = p.av.TxtList;
    const NumberSeparators seps = ProgramSeparators(p.einst);
    AppendLeft(s, GroupedNumber(te.nr, 2, seps.thousands), 17);
    AppendTimeOfDay(s, te.dt);
    // Impulse entries other than kStatImpulses show their status word in place of a time
    // difference. Bit 15 picks the high or low text.
    if (te.ta == kTaImpulses && te.stat != kStatImpulses) {
        const uint16_t w = te.imp[kImpulseStatusWord];
        s += Txt(texts, kImpulseHeadingText);
        s += ImpulseValueText(texts, w, seps);
        s += Txt(texts, (w & 0x8000) != 0 ? kImpulseHighText : kImpulseLowText);
        if (te.dlg == 1) {
            s += "  ";
            s += DirectionName(texts, te.ek);
        }
    } else if (te.ta != kTaMessage && p.ta.dtalt != 0) {
        s += "  d=";
        // TDateTime counts days, so multiplying by 86400 gives seconds: a gap of 0.0000125 days
        // shows as d=1.080s.
        s += FixedDecimals((te.dt - p.ta.dtalt) * 86400.0, 3, seps);
        s += 's';
    }
    // Set for every heading line, messages and impulses included, so the next difference starts
    // from this entry.
    p.ta.dtalt = te.dt;
    // Two blanks before the status text, when there is one.
    s += "  ";
    const size_t status = s.size();
    AppendStatusText(p.av.TxtList, p.einst, te, s);
    // When the status text added nothing, the two blanks are taken back so the line does not end
    // in spaces.
    if (s.size() == status) s.resize(status - 2);
    if (te.ta == kTaTelegram) {
        s += "  ";
        s += TelegramName(texts, p.txt, ta);
    }
}

void AppendExportLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst, const T_TeleAusgabe& ta,
                      std::string& s) {
    const T_Telegramm& te = ta.te;
    const TextList& texts = av.TxtList;
    const char tz = av.tz;
    auto field = [&](std::string_view text) {
        s += text;
        s += tz;
    };
    auto number = [&](int64_t v) {
        AppendNumberRight(s, v, 0);
        s += tz;
    };
    int32_t day = 0;
    int32_t ms = 0;
    // Only the milliseconds within the second are written, as a field of their own after the time.
    DecodeDateTime(te.dt, day, ms);
    number(te.nr);
    field(DirectionName(texts, te.ek));
    field(ShortDate(te.dt, einst.sprache));
    field(LongTime(te.dt));
    number(ms % 1000);
    number(te.ta);
    AppendStatusText(texts, einst, te, s);
    s += tz;
    // A zero-length entry ends after its status field.
    if (te.lg == 0) return;
    if (te.ta == kTaImpulses) {
        const NumberSeparators seps = ProgramSeparators(einst);
        // The impulse values are capped to the words after the status word, so a large dlg cannot
        // index past imp.
        const int words = std::min<int>(te.dlg, kImpWords - kImpulseStatusWord);
        for (int i = 0; i < words; ++i) field(ImpulseValueText(texts, te.imp[kImpulseStatusWord + i], seps));
    } else if (te.ta == kTaTelegram) {
        const TelHeader h = ReadTelHeader(av, ap, te);
        number(h.tge);
        number(h.st);
        // A short telegram has only its code after tge and st.
        if (h.isShort) {
            number(h.code);
            return;
        }
        for (int v : {h.da, h.ueb, h.tfk, h.sys, h.lg, h.telNr}) number(v);
        // Bits are rounded up to whole bytes, so 12 data bits give 2 bytes.
        for (int i = 0; i < (DataBitCount(h.lg) + 7) / 8; ++i) number(DataByte(av, ap, te, i));
    }
}

void AppendDataLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst, T_TeleAusgabe& ta, int k,
                    std::string& s) {
    const T_Telegramm& te = ta.te;
    const int format = einst.format;
    if (te.ta == kTaImpulses && format != kFormatByteSeries) {
        s += ImpulseLine(av, ap, einst, ta, k);
    } else if (format == kFormatByteSeriesBits && te.ta == kTaTelegram && te.lg > av.ofs) {
        s += BinarySeriesLine(av, ap, ta, k);
    } else if (te.ta == kTaMessage) {
        return;
    } else if (te.stat <= 11 || te.ta == kTaInterface || te.ta == kTaOutsideFrame || format == kFormatByteSeries) {
        s += HexDumpLine(av.TxtList, ta, k);
    } else if (te.lg != 0) {
        AppendDecodedTelLine(av, ap, einst, ta, k, s);
    }
}

bool IsClockTelegram(const T_Telegramm& te) {
    // The low three bits of sl hold the length. The test needs da's low two bits clear, a length
    // of 5 or 6, and tnr's low ten bits below 512; tnr 1536 fails.
    const int lg = te.sl & 7;
    return (te.da & 3) == 0 && (lg == 5 || lg == 6) && (te.tnr & 1023) < 512;
}

}  // namespace

// The subtraction is unsigned, so it wraps instead of overflowing. With oldestNr 1000, entry 1000
// shows as 1 and entry 1004 as 5.
void PrepareTelOutput(Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr) {
    ta.te = te;
    ta.tcl = TelegramColourPair(p.einst.farb, te.stat, te.ta, te.ek);
    ta.id = 0;
    ta.idi = -1;
    ta.znr = 0;
    ta.lgadr = 0;
    ta.ExpStr.clear();
    // Numbers wrap like the log store's counter.
    ta.te.nr = static_cast<int32_t>(static_cast<uint32_t>(te.nr) - (static_cast<uint32_t>(oldestNr) - 1u));
}

TelLine NextTelLine(Program& p, T_TeleAusgabe& ta) {
    TelLine l;
    AppendNextTelLine(p, ta, l.text);
    l.cl = ta.tcl;
    return l;
}

bool AppendNextTelLine(Program& p, T_TeleAusgabe& ta, std::string& out) {
    ++ta.znr;
    const T_Telegramm& te = ta.te;
    const size_t start = out.size();
    if (p.einst.format == kFormatExport) {
        // znr is forced to 3 after the first export call, so the second call sees 4 and stops. An
        // export is always one line.
        if (ta.znr > 3) return false;
        ta.znr = 3;
        AppendExportLine(p.av, p.ap, p.einst, ta, out);
        // A call that appends nothing returns false, and callers take that as the end. A message
        // entry therefore ends after its heading.
        return out.size() != start;
    }
    if (ta.znr == 1) {
        if (te.ta == kTaTelegram && te.stat == kStatSound) LookUpElement(p.av, p.ap, p.txt, ta);
        ClassifyUntyped(p.av, p.ap, ta);
        if (HasHeadingLine(p.einst, te)) {
            AppendHeadingLine(p, ta, out);
            return out.size() != start;
        }
        // Without a heading, znr moves on to 2 so that the first data line gets k = 0.
        ++ta.znr;
    }
    AppendDataLine(p.av, p.ap, p.einst, ta, ta.znr - 2, out);
    return out.size() != start;
}

bool HasHeadingLine(const T_Einst& einst, const T_Telegramm& te) {
    if (einst.format == kFormatExport) return false;
    // Messages and every status other than sound always get a heading. Sound entries get one only
    // with the time column on and only for these three kinds.
    if (te.ta == kTaMessage || te.stat != kStatSound) return true;
    return einst.zeit && (te.ta == kTaOutsideFrame || te.ta == kTaTelegram || te.ta == kTaImpulses);
}

int CountTelLines(const T_AllgPar& ap, const T_Einst& einst, const T_Telegramm& te) {
    // h is 1 when a heading line is counted.
    const int h = te.stat != kStatSound || einst.zeit ? 1 : 0;
    const int format = einst.format;
    const int lg = std::clamp<int>(te.lg, 0, static_cast<int>(sizeof te.b));
    if (te.ta == kTaMessage || format == kFormatExport) return 1;
    if (te.ta == kTaLineState) return te.stat == kStatModemChange || te.stat == kStatRtsChange ? 1 : h + 1;
    // Impulses take (dlg + 6) / 8 data lines, so dlg 10 gives 2.
    if (te.ta == kTaImpulses) return h + (te.dlg + 6) / 8;
    if (format == kFormatByteSeriesBits && te.ta == kTaTelegram) {
        // Direct mode adds 10 to the length, and each 6 bytes beyond the first 5 give a line. In
        // direct mode, lg 23 gives (33 - 5) / 6 = 4.
        return h + std::max(0, lg + (IsDirectMode(ap.prot) ? 10 : 0) - 5) / 6;
    }
    if (format != kFormatByteSeries && te.ta != kTaInterface && te.ta != kTaOutsideFrame && te.stat > 11) {
        // A decoded telegram takes one line, plus a second when its length field is above 5,
        // unless it passes IsClockTelegram.
        return IsClockTelegram(te) ? h + 1 : h + 1 + ((te.sl & 7) > 5 ? 1 : 0);
    }
    // A hex dump takes 16 bytes per line plus one: lg 40 gives h + 3.
    return h + 1 + lg / 16;
}

std::string StatusText(const TextList& texts, const T_Einst& einst, const T_Telegramm& te) {
    std::string s;
    AppendStatusText(texts, einst, te, s);
    return s;
}

}  // namespace vt8
