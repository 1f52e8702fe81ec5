#include "core/log/log_export.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

#include "core/app/program.h"
#include "core/display/display_texts.h"
#include "core/display/telegram_formatter.h"
#include "core/display/view_texts.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_encoding.h"
#include "core/log/log_file.h"
#include "core/log/log_io.h"
#include "core/log/log_reader.h"

namespace vt8 {

namespace {

constexpr int kEndText = 1170;
constexpr int kCancelledText = 1171;
constexpr int kExportHeadingText = 1173;
constexpr int kDateText = 428;
constexpr int kPageText = 429;
constexpr int kLogExtensionText = 1200;
constexpr int kCurrentLogText = 1315;
constexpr int kNoNameText = 1318;

constexpr int64_t kProgressStep = 100;
constexpr size_t kTextBufferSize = 1 << 16;

// Where the lines of one run go.
struct Output {
    Program& p;
    OutputKind kind;
    // Printer.
    PrintTarget* printer = nullptr;
    PrintTarget::Page page;
    int32_t y = 0;
    bool aborted = false;
    // Text file: Windows-1252 lines ended by CR LF, written in blocks.
    int fd = -1;
    off_t written = 0;
    std::string buffer;
    // Log file.
    LogStore* log = nullptr;

    int32_t pageNr = 0;
    TDateTime date = 0;  // of the last date line or heading
    bool failed = false;
};

bool FlushText(Output& o) {
    if (o.buffer.empty() || o.failed) return !o.failed;
    if (!WriteAllAt(o.fd, o.buffer.data(), o.buffer.size(), o.written)) o.failed = true;
    o.written += static_cast<off_t>(o.buffer.size());
    o.buffer.clear();
    return !o.failed;
}

void PutLine(Output& o, const std::string& text) {
    if (o.kind == OutputKind::Printer) {
        if (!o.aborted) o.printer->drawLine(o.y, text);
        o.y += o.page.lineHeight;
    } else if (o.kind == OutputKind::TextFile) {
        AppendAnsi(o.buffer, text);
        o.buffer += "\r\n";
        if (o.buffer.size() >= kTextBufferSize) FlushText(o);
    }
}

void PageHeading(Output& o) {
    if (o.kind == OutputKind::LogFile) return;
    const Program& p = o.p;
    const TextList& texts = p.av.TxtList;
    ++o.pageNr;
    if (o.kind == OutputKind::Printer) {
        if (o.pageNr > 1 && !o.aborted) o.printer->newPage();
        o.y = o.page.top;
    }
    if (p.einst.format == kFormatExport) {
        PutLine(o, Txt(texts, kExportHeadingText));
    } else {
        PutLine(o, PadLeft(p.av.dtlog, 32) + Txt(texts, kDateText) + ShortDate(o.date, p.einst.sprache) +
                       " " + Txt(texts, kPageText) + NumberRight(o.pageNr, 3));
        PutLine(o, PadRight(ViewStatusText(p), 60));
    }
    PutLine(o, "");
}

void WriteLine(Output& o, const std::string& text) {
    if (o.kind == OutputKind::Printer && o.y > o.page.bottomLimit) PageHeading(o);
    PutLine(o, text);
}

// One entry: the entry itself into the target log, or a date line when the
// day changed and then its lines.
void WriteEntry(Output& o, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t base) {
    Program& p = o.p;
    if (o.kind == OutputKind::LogFile) {
        T_Telegramm copy = te;
        if (!StoreEntry(*o.log, copy)) o.failed = true;
        return;
    }
    if (DayOfStamp(te.dt) != DayOfStamp(o.date)) {
        o.date = te.dt;
        WriteLine(o, ShortDate(te.dt, p.einst.sprache));
    }
    PrepareTelOutput(p, ta, te, base);
    bool any = false;
    for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) {
        WriteLine(o, l.text);
        any = true;
    }
    if (any && (o.kind == OutputKind::Printer || p.einst.format != kFormatExport)) WriteLine(o, "");
}

// Offers the host its pending messages and the progress; the reader is put
// back afterwards, since a view drawn meanwhile moves it.
bool KeepGoing(Output& o, const ExportOptions& options, int percent) {
    Program& p = o.p;
    const ReaderPos here = ReaderTell(p);
    if (p.host) p.host->processMessages();
    const bool go = !options.progress || options.progress(percent);
    const ReaderPos now = ReaderTell(p);
    if (ReaderIsOpen(p) && (now.page != here.page || now.cur != here.cur)) ReaderRestore(p, here);
    return go;
}

// Steps 2 to 5 of a run: every passing entry, oldest first. The log may grow
// meanwhile; entries within the count taken at the start are written.
ExportResult WriteEntries(Output& o, const ExportOptions& options) {
    Program& p = o.p;
    p.log.rd.endPage = p.log.st.writePage;
    ReaderToFirst(p);
    const int32_t base = p.log.st.firstNr;
    int64_t n = LogEntryCount(p);
    if (!ReaderEntryPasses(p) && !ReaderNextPassing(p)) n = -1;

    T_TeleAusgabe ta;
    T_Telegramm te = ReaderEntry(p);
    o.date = te.lga != 0 ? te.dt : LogTimeNow(p);
    PageHeading(o);

    int64_t mark = 0;
    while (n >= int64_t{te.nr} - base + 1) {
        WriteEntry(o, ta, te, base);
        if (o.failed) return ExportResult::WriteFailed;
        const int64_t shown = int64_t{te.nr} - base + 1;
        if (shown > mark + kProgressStep) {
            mark = shown;
            if (!KeepGoing(o, options, static_cast<int>(mark * 100 / n))) {
                WriteLine(o, Txt(p.av.TxtList, kCancelledText));
                if (o.kind == OutputKind::Printer && !o.aborted) {
                    o.printer->abort();
                    o.aborted = true;
                }
                return ExportResult::Cancelled;
            }
        }
        if (!ReaderNextPassing(p)) break;
        te = ReaderEntry(p);
    }
    WriteLine(o, Txt(p.av.TxtList, kEndText));
    return ExportResult::Done;
}

ExportResult ToTextFile(Output& o, const std::string& name, const ExportOptions& options) {
    ExportResult result = ExportResult::CannotCreate;
    ReplaceFile(name, [&](int fd) {
        o.fd = fd;
        result = WriteEntries(o, options);
        if (result == ExportResult::Done && !FlushText(o)) result = ExportResult::WriteFailed;
        return result == ExportResult::Done;
    });
    return result;
}

ExportResult ToPrinter(Output& o, const ExportOptions& options) {
    if (!options.printer || !options.printer->begin(o.page)) return ExportResult::CannotCreate;
    o.printer = options.printer;
    o.page.lineHeight = std::max(o.page.lineHeight, 1);
    const ExportResult result = WriteEntries(o, options);
    if (!o.aborted) o.printer->end();
    return result;
}

// The target log gets a ring no smaller than the pages the source uses:
// entries packed in the same order never need more pages than they had
// there, so every exported entry arrives even when maxlog is smaller. Should
// the source grow past that while it is written, the target drops its
// oldest page as the log store does.
int32_t TargetPageCount(const Program& p) {
    const T_LogState& st = p.log.st;
    const int32_t inUse = (st.writePage - st.oldestPage + st.pageCount) % st.pageCount + 1;
    return std::clamp(std::max(PageCountFor(p.ap.maxlog), inUse + 1), 1, kMaxPages);
}

ExportResult ToLogFile(Output& o, const std::string& name, const ExportOptions& options) {
    Program& p = o.p;
    std::string tmp = name + ".tmpXXXXXX";
    const int reserved = ::mkstemp(tmp.data());
    if (reserved < 0) return ExportResult::CannotCreate;
    ::close(reserved);
    LogStore target;
    if (!CreateLogFile(target, tmp, p.ap, p.com1.bp, p.com2.bp)) {
        ::unlink(tmp.c_str());
        return ExportResult::CannotCreate;
    }
    target.st.pageCount = TargetPageCount(p);
    o.log = &target;
    ExportResult result = WriteEntries(o, options);
    const bool flushed = FlushLogFile(target, p.ap, p.com1.bp, p.com2.bp);
    if (result == ExportResult::Done && !flushed) result = ExportResult::WriteFailed;
    if (result == ExportResult::Done && ::rename(tmp.c_str(), name.c_str()) != 0)
        result = ExportResult::WriteFailed;
    if (result != ExportResult::Done) ::unlink(tmp.c_str());
    return result;
}

}  // namespace

ExportResult WriteLogTo(Program& p, const std::string& name, OutputKind kind,
                        const ExportOptions& options) {
    // Writing over the log being read would destroy it.
    std::error_code ec;
    if (kind != OutputKind::Printer && std::filesystem::equivalent(name, p.av.dtlog, ec))
        return ExportResult::CannotCreate;
    const bool readerWasOpen = ReaderIsOpen(p);
    const ReaderPos viewPlace = ReaderTell(p);
    if (!readerWasOpen) ReaderOpen(p);
    // The export's time differences start afresh and do not leak into the views.
    const TDateTime dtalt = p.ta.dtalt;
    p.ta.dtalt = 0;

    Output o{p, kind};
    ExportResult result = ExportResult::CannotCreate;
    switch (kind) {
        case OutputKind::TextFile: result = ToTextFile(o, name, options); break;
        case OutputKind::Printer: result = ToPrinter(o, options); break;
        case OutputKind::LogFile: result = ToLogFile(o, name, options); break;
    }

    p.ta.dtalt = dtalt;
    if (p.einst.ausgonl || !readerWasOpen) ReaderClose(p);
    else ReaderRestore(p, viewPlace);
    return result;
}

ExportName ExportTargetName(const Program& p, const std::string& typed, OutputKind kind) {
    std::filesystem::path path(typed);
    if (kind == OutputKind::Printer) return {typed, 0};
    if (path.filename().empty()) return {{}, kNoNameText};
    if (!path.has_parent_path()) path = std::filesystem::path(p.av.DataDir) / path;
    if (kind == OutputKind::LogFile) path.replace_extension(Txt(p.av.TxtList, kLogExtensionText));
    else if (!path.has_extension()) path += ".txt";
    if (::strcasecmp(path.c_str(), p.av.dtlog.c_str()) == 0) return {path.string(), kCurrentLogText};
    return {path.string(), 0};
}

}  // namespace vt8
