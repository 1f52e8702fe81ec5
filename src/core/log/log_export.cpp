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
constexpr int kStepLook = 300;  // entries looked at in one step at most
constexpr size_t kTextBufferSize = 1 << 16;

bool FlushText(ExportRun& o) {
    if (o.buffer.empty() || o.failed) return !o.failed;
    if (!WriteAllAt(o.text.fd, o.buffer.data(), o.buffer.size(), o.written)) o.failed = true;
    o.written += static_cast<off_t>(o.buffer.size());
    o.buffer.clear();
    return !o.failed;
}

void PutLine(ExportRun& o, const std::string& text) {
    if (o.kind == OutputKind::Printer) {
        if (!o.aborted) o.printer->drawLine(o.y, text);
        o.y += o.page.lineHeight;
    } else if (o.kind == OutputKind::TextFile) {
        AppendAnsi(o.buffer, text);
        o.buffer += "\r\n";
        if (o.buffer.size() >= kTextBufferSize) FlushText(o);
    }
}

void PageHeading(const Program& p, ExportRun& o) {
    if (o.kind == OutputKind::LogFile) return;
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

void WriteLine(const Program& p, ExportRun& o, const std::string& text) {
    if (o.kind == OutputKind::Printer && o.y > o.page.bottomLimit) PageHeading(p, o);
    PutLine(o, text);
}

// One entry: the entry itself into the target log, or a date line when the
// day changed and then its lines.
void WriteEntry(Program& p, ExportRun& o) {
    if (o.kind == OutputKind::LogFile) {
        T_Telegramm copy = o.te;
        if (!StoreEntry(*o.log, copy)) o.failed = true;
        return;
    }
    if (DayOfStamp(o.te.dt) != DayOfStamp(o.date)) {
        o.date = o.te.dt;
        WriteLine(p, o, ShortDate(o.te.dt, p.einst.sprache));
    }
    PrepareTelOutput(p, o.ta, o.te, o.base);
    bool any = false;
    for (TelLine l = NextTelLine(p, o.ta); !l.text.empty(); l = NextTelLine(p, o.ta)) {
        WriteLine(p, o, l.text);
        any = true;
    }
    if (any && (o.kind == OutputKind::Printer || p.einst.format != kFormatExport)) WriteLine(p, o, "");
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

bool OpenTarget(Program& p, ExportRun& o, const std::string& name, PrintTarget* printer) {
    switch (o.kind) {
        case OutputKind::TextFile: return BeginReplacement(name, o.text);
        case OutputKind::Printer:
            if (!printer || !printer->begin(o.page)) return false;
            o.printer = printer;
            o.page.lineHeight = std::max(o.page.lineHeight, 1);
            return true;
        case OutputKind::LogFile: {
            std::string tmp = name + ".tmpXXXXXX";
            const int reserved = ::mkstemp(tmp.data());
            if (reserved < 0) return false;
            ::close(reserved);
            o.log = std::make_unique<LogStore>();
            if (!CreateLogFile(*o.log, tmp, p.ap, p.com1.bp, p.com2.bp)) {
                ::unlink(tmp.c_str());
                o.log.reset();
                return false;
            }
            o.log->st.pageCount = TargetPageCount(p);
            o.logTmp = tmp;
            o.logName = name;
            return true;
        }
    }
    return false;
}

void CloseTarget(Program& p, ExportRun& o) {
    const bool done = o.result == ExportResult::Done;
    switch (o.kind) {
        case OutputKind::TextFile:
            if (done && FlushText(o) && CommitReplacement(o.text)) break;
            DropReplacement(o.text);
            if (done) o.result = ExportResult::WriteFailed;
            break;
        case OutputKind::Printer:
            if (!o.printer) break;
            if (!done && !o.aborted) {
                o.printer->abort();
                o.aborted = true;
            }
            if (!o.aborted) o.printer->end();
            o.printer = nullptr;
            break;
        case OutputKind::LogFile: {
            if (!o.log) break;
            const bool flushed = FlushLogFile(*o.log, p.ap, p.com1.bp, p.com2.bp);
            if (done && !(flushed && ::rename(o.logTmp.c_str(), o.logName.c_str()) == 0))
                o.result = ExportResult::WriteFailed;
            if (o.result != ExportResult::Done) ::unlink(o.logTmp.c_str());
            o.log.reset();
            break;
        }
    }
}

// The reader and the time difference belong to the views between steps;
// a step takes them over and gives them back.
struct Borrowed {
    ReaderPos viewPlace;
    TDateTime viewDtalt = 0;
};

Borrowed TakeReader(Program& p, const ExportRun& o) {
    Borrowed b{ReaderTell(p), p.ta.dtalt};
    if (!ReaderIsOpen(p)) ReaderOpen(p);
    const ReaderPos now = ReaderTell(p);
    if (now.page != o.pos.page || now.cur != o.pos.cur) ReaderRestore(p, o.pos);
    p.ta.dtalt = o.runDtalt;
    return b;
}

void GiveReader(Program& p, ExportRun& o, const Borrowed& b) {
    o.pos = ReaderTell(p);
    o.runDtalt = p.ta.dtalt;
    p.ta.dtalt = b.viewDtalt;
    if (o.readerWasOpen && (b.viewPlace.page != o.pos.page || b.viewPlace.cur != o.pos.cur))
        ReaderRestore(p, b.viewPlace);
}

void Heading(Program& p, ExportRun& o, const T_Telegramm& te) {
    o.date = te.lga != 0 ? te.dt : LogTimeNow(p);
    PageHeading(p, o);
}

void Cancel(const Program& p, ExportRun& o) {
    WriteLine(p, o, Txt(p.av.TxtList, kCancelledText));
    if (o.kind == OutputKind::Printer && !o.aborted) {
        o.printer->abort();
        o.aborted = true;
    }
    o.result = ExportResult::Cancelled;
    o.phase = ExportRun::Phase::Finished;
}

// Steps 2 to 5 of a run, a piece at a time: every passing entry, oldest
// first. The log may grow meanwhile; entries within the count taken at the
// start are written.
void Walk(Program& p, ExportRun& o) {
    using Phase = ExportRun::Phase;
    o.markReached = false;
    for (int look = 0; look < kStepLook && o.phase != Phase::Finished; ++look) {
        switch (o.phase) {
            case Phase::SeekFirst:
                if (ReaderEntryPasses(p)) {
                    o.te = ReaderEntry(p);
                    Heading(p, o, o.te);
                    o.phase = Phase::Write;
                } else if (ReaderEntry(p).lga == 0 || !ReaderNext(p)) {
                    ReaderRestore(p, o.firstPos);
                    o.n = -1;
                    Heading(p, o, ReaderEntry(p));
                    o.phase = Phase::End;
                }
                break;
            case Phase::Write: {
                const int64_t shown = int64_t{o.te.nr} - o.base + 1;
                if (o.n < shown) {
                    o.phase = Phase::End;
                    break;
                }
                WriteEntry(p, o);
                if (o.failed) {
                    o.result = ExportResult::WriteFailed;
                    o.phase = Phase::Finished;
                    return;
                }
                o.phase = Phase::Seek;
                if (shown > o.mark + kProgressStep) {
                    o.mark = shown;
                    o.percent = static_cast<int>(o.mark * 100 / o.n);
                    o.markReached = true;
                    return;
                }
                break;
            }
            case Phase::Seek:
                if (!ReaderNext(p)) {
                    o.phase = Phase::End;
                } else if (ReaderEntryPasses(p)) {
                    o.te = ReaderEntry(p);
                    o.phase = Phase::Write;
                }
                break;
            case Phase::End:
                WriteLine(p, o, Txt(p.av.TxtList, kEndText));
                o.phase = Phase::Finished;
                break;
            case Phase::Finished: break;
        }
    }
}

}  // namespace

bool ExportStart(Program& p, ExportRun& run, const std::string& name, OutputKind kind,
                 PrintTarget* printer) {
    run.kind = kind;
    run.phase = ExportRun::Phase::Finished;
    run.result = ExportResult::CannotCreate;
    // Writing over the log being read would destroy it.
    std::error_code ec;
    if (kind != OutputKind::Printer && std::filesystem::equivalent(name, p.av.dtlog, ec)) return false;
    if (!OpenTarget(p, run, name, printer)) return false;
    run.readerWasOpen = ReaderIsOpen(p);
    const ReaderPos viewPlace = ReaderTell(p);
    if (!run.readerWasOpen) ReaderOpen(p);
    p.log.rd.endPage = p.log.st.writePage;
    ReaderToFirst(p);
    run.firstPos = run.pos = ReaderTell(p);
    if (run.readerWasOpen) ReaderRestore(p, viewPlace);
    // The output's time differences start afresh and do not leak into the views.
    run.runDtalt = 0;
    run.base = p.log.st.firstNr;
    run.n = LogEntryCount(p);
    run.result = ExportResult::Done;
    run.phase = ExportRun::Phase::SeekFirst;
    return true;
}

bool ExportStep(Program& p, ExportRun& run) {
    if (run.phase == ExportRun::Phase::Finished) return false;
    const Borrowed b = TakeReader(p, run);
    if (run.cancel) Cancel(p, run);
    else Walk(p, run);
    GiveReader(p, run, b);
    return run.phase != ExportRun::Phase::Finished;
}

ExportResult ExportFinish(Program& p, ExportRun& run) {
    if (run.phase != ExportRun::Phase::Finished) {
        run.result = ExportResult::Cancelled;
        run.phase = ExportRun::Phase::Finished;
    }
    CloseTarget(p, run);
    if (p.einst.ausgonl || !run.readerWasOpen) ReaderClose(p);
    return run.result;
}

ExportResult WriteLogTo(Program& p, const std::string& name, OutputKind kind,
                        const ExportOptions& options) {
    ExportRun run;
    if (!ExportStart(p, run, name, kind, options.printer)) return run.result;
    while (ExportStep(p, run)) {
        if (!run.markReached) continue;
        if (p.host) p.host->processMessages();
        if (options.progress && !options.progress(run.percent)) run.cancel = true;
    }
    return ExportFinish(p, run);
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
