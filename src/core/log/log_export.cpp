#include "core/log/log_export.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <thread>
#include <unistd.h>

#include "core/app/program.h"
#include "core/display/display_texts.h"
#include "core/display/telegram_formatter.h"
#include "core/display/view_texts.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/text_encoding.h"
#include "core/log/export_batch.h"
#include "core/log/log_file.h"
#include "core/log/log_io.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"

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
constexpr size_t kTextBufferSize = 1 << 20;
constexpr size_t kBatchSize = 2048;      // entries formatted ahead at most
constexpr int kBatchLook = 8 * kBatchSize;  // entries looked at to fill a batch

// Entries of the batch that were written but not yet copied: they go out
// from the batch's own text when the next batch is formatted, and are copied
// into the buffer only when another line comes between.
void TakeBatchEntries(ExportRun& o) {
    for (std::string_view piece : BatchRangeText(o.batchText, o.batchCopied, o.batchNext)) o.buffer += piece;
    o.batchCopied = o.batchNext;
}

bool FlushText(ExportRun& o) {
    TakeBatchEntries(o);
    if (o.buffer.empty() || o.failed) return !o.failed;
    if (!WriteOutput(o.text, o.buffer.data(), o.buffer.size())) o.failed = true;
    o.buffer.clear();
    return !o.failed;
}

void PutLine(ExportRun& o, const std::string& text) {
    if (o.kind == OutputKind::Printer) {
        if (!o.aborted) o.printer->drawLine(o.y, text);
        o.y += o.page.lineHeight;
    } else if (o.kind == OutputKind::TextFile) {
        TakeBatchEntries(o);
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

// Entries of a damaged log that the walk could not read: a log written from
// it gets a text entry in their place with their count, so that the loss
// stays visible there.
void NoteMissing(Program& p, ExportRun& o, int64_t missing, TDateTime dt) {
    if (missing <= o.missingNoted) return;
    T_Telegramm te{};
    te.stat = kStatText;
    te.ta = kTaMessage;
    te.dt = dt;
    Utf8ToShortString(EntriesLostText(p, missing - o.missingNoted, p.av.dtlog), te.s0, sizeof te.s0);
    te.lg = static_cast<int16_t>(te.s0[0] + 1);
    if (!StoreEntry(*o.log, te)) o.failed = true;
    o.missingNoted = missing;
}

// One entry: the entry itself into the target log, or a date line when the
// day changed and then its lines.
void WriteEntry(Program& p, ExportRun& o) {
    if (o.kind == OutputKind::LogFile) {
        const int64_t skipped = int64_t{o.te.nr} - o.base + 1 - o.rd.steps;
        NoteMissing(p, o, p.log.lostEntries + std::max<int64_t>(0, skipped), o.te.dt);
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
int32_t TargetPageCount(const T_LogState& st, int32_t maxlog) {
    const int32_t inUse = (st.writePage - st.oldestPage + st.pageCount) % st.pageCount + 1;
    return std::clamp(std::max(PageCountFor(maxlog), inUse + 1), 1, kMaxPages);
}

bool OpenTarget(Program& p, ExportRun& o, const std::string& name, PrintTarget* printer, OutputUse use) {
    switch (o.kind) {
        case OutputKind::TextFile: return BeginOutput(name, o.text, use);
        case OutputKind::Printer:
            if (!printer || !printer->begin(o.page)) return false;
            o.printer = printer;
            o.page.lineHeight = std::max(o.page.lineHeight, 1);
            return true;
        case OutputKind::LogFile: {
            // Written at positions, so only into a regular file.
            const std::string path = ReplacedFile(name);
            if (path.empty()) return false;
            std::string tmp = path + ".tmpXXXXXX";
            const int reserved = ::mkstemp(tmp.data());
            if (reserved < 0) return false;
            ::close(reserved);
            o.log = std::make_unique<LogStore>();
            if (!CreateLogFile(*o.log, tmp, p.ap, p.com1.bp, p.com2.bp)) {
                ::unlink(tmp.c_str());
                o.log.reset();
                return false;
            }
            o.log->st.pageCount = TargetPageCount(p.log.st, p.ap.maxlog);
            o.logTmp = tmp;
            o.logName = path;
            return true;
        }
    }
    return false;
}

void CloseTarget(Program& p, ExportRun& o) {
    const bool done = o.result == ExportResult::Done;
    switch (o.kind) {
        case OutputKind::TextFile:
            if (done && FlushText(o) && CommitOutput(o.text)) break;
            DropOutput(o.text);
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
            if (done) NoteMissing(p, o, ReaderEntriesMissed(o.rd), p.log.st.newTime);
            const bool flushed = FlushLogFile(*o.log, p.ap, p.com1.bp, p.com2.bp);
            if (done && !(flushed && RenameOver(o.logTmp, o.logName))) o.result = ExportResult::WriteFailed;
            if (o.result != ExportResult::Done) ::unlink(o.logTmp.c_str());
            o.log.reset();
            break;
        }
    }
}

// The shared time difference belongs to the views between steps; a step
// takes it over and gives it back.
TDateTime TakeTimeDifference(Program& p, ExportRun& o) {
    const TDateTime view = p.ta.dtalt;
    p.ta.dtalt = o.runDtalt;
    return view;
}

void GiveTimeDifference(Program& p, ExportRun& o, TDateTime view) {
    o.runDtalt = p.ta.dtalt;
    p.ta.dtalt = view;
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

// The text of one entry in a text file: a date line when the day changed,
// its lines, and an empty line after them except in the export format.
void AppendEntryText(Program& q, T_TeleAusgabe& ta, const T_Telegramm& te, bool dateLine, int32_t base,
                     std::string& out) {
    if (dateLine) {
        AppendAnsi(out, ShortDate(te.dt, q.einst.sprache));
        out += "\r\n";
    }
    PrepareTelOutput(q, ta, te, base);
    // Each line is built in the output itself and converted there.
    bool any = false;
    for (size_t start = out.size(); AppendNextTelLine(q, ta, out); start = out.size()) {
        ToAnsiInPlace(out, start);
        out += "\r\n";
        any = true;
    }
    if (any && q.einst.format != kFormatExport) out += "\r\n";
}

// The passing entries after the reader's within the count, appended to
// `into` up to a batch; the reader is left on the last entry looked at.
void ReadEntries(ExportRun& o, std::vector<T_Telegramm>& into) {
    for (int look = 0; into.size() < kBatchSize && look < kBatchLook; ++look) {
        if (!ReaderNext(o.rd)) break;
        if (!ReaderEntryPasses(o.rd)) continue;
        // Read straight into its place: a batch holds thousands of entries.
        ReaderCopyEntry(o.rd, into.emplace_back());
        if (o.n < int64_t{into.back().nr} - o.base + 1) {
            into.pop_back();
            break;
        }
    }
}

// A text file run formats ahead: the entries read ahead, or else the entry
// to write next and the passing entries after it, are formatted together.
// While the second core formats its part, the next batch is read ahead.
void FillBatch(Program& p, ExportRun& o) {
    if (!o.ahead.empty()) {
        o.batch.swap(o.ahead);
        o.ahead.clear();
    } else {
        o.batch.clear();
        o.batch.push_back(o.te);
        ReadEntries(o, o.batch);
    }
    std::vector<bool> dateLine(o.batch.size());
    for (size_t i = 0; i < o.batch.size(); ++i) {
        if (DayOfStamp(o.batch[i].dt) == DayOfStamp(o.date)) continue;
        o.date = o.batch[i].dt;
        dateLine[i] = true;
    }
    // What the batch before left is written, from its own text, while this
    // one is formatted.
    std::swap(o.batchText, o.lastText);
    const std::array<std::string_view, 2> last = BatchRangeText(o.lastText, o.batchCopied, o.batchNext);
    o.batchNext = 0;
    o.batchCopied = 0;
    o.writing.swap(o.buffer);
    o.buffer.clear();
    bool written = true;
    // Written in order: a device or a pipe takes no positions.
    const auto write = [&] {
        for (std::string_view piece : {std::string_view(o.writing), last[0], last[1]})
            written = written && WriteOutput(o.text, piece.data(), piece.size());
    };
    const int32_t base = o.base;
    FormatBatch(
        p, o.helper.get(), o.batch,
        [&](Program& q, T_TeleAusgabe& ta, size_t i, std::string& out) {
            AppendEntryText(q, ta, o.batch[i], dateLine[i], base, out);
        },
        o.batchText, write, [&] { ReadEntries(o, o.ahead); });
    if (!written) o.failed = true;
}

// The entry to write next: the next one of the batch formatted ahead, the
// first one read ahead after it, or the one read from the log.
const T_Telegramm& NextEntry(const ExportRun& o) {
    if (o.batchNext < o.batch.size()) return o.batch[o.batchNext];
    return o.ahead.empty() ? o.te : o.ahead.front();
}

// Writes the next entry of the batch, formatting the next batch first when
// this one is used up.
void WriteBatchEntry(Program& p, ExportRun& o) {
    if (o.batchNext >= o.batch.size()) FillBatch(p, o);
    ++o.batchNext;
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
                if (ReaderEntryPasses(o.rd)) {
                    o.te = ReaderEntry(o.rd);
                    Heading(p, o, o.te);
                    o.phase = Phase::Write;
                } else if (ReaderEntry(o.rd).lga == 0 || !ReaderNext(o.rd)) {
                    ReaderRestore(o.rd, o.firstPos);
                    o.n = -1;
                    Heading(p, o, ReaderEntry(o.rd));
                    o.phase = Phase::End;
                }
                break;
            case Phase::Write: {
                const int64_t shown = int64_t{NextEntry(o).nr} - o.base + 1;
                if (o.n < shown) {
                    o.phase = Phase::End;
                    break;
                }
                if (o.kind == OutputKind::TextFile) WriteBatchEntry(p, o);
                else WriteEntry(p, o);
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
                if (o.batchNext < o.batch.size() || !o.ahead.empty()) {
                    o.phase = Phase::Write;
                } else if (!ReaderNext(o.rd)) {
                    o.phase = Phase::End;
                } else if (ReaderEntryPasses(o.rd)) {
                    o.te = ReaderEntry(o.rd);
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

ExportRun::ExportRun() = default;
ExportRun::ExportRun(ExportRun&&) noexcept = default;
ExportRun& ExportRun::operator=(ExportRun&&) noexcept = default;
ExportRun::~ExportRun() = default;

bool ExportStart(Program& p, ExportRun& run, const std::string& name, OutputKind kind,
                 PrintTarget* printer, OutputUse use) {
    run.kind = kind;
    run.phase = ExportRun::Phase::Finished;
    run.result = ExportResult::CannotCreate;
    // Writing over the log being read would destroy it.
    std::error_code ec;
    if (kind != OutputKind::Printer && std::filesystem::equivalent(name, p.av.dtlog, ec)) return false;
    if (!OpenTarget(p, run, name, printer, use)) return false;
    // A second core formats a part of each batch of a text file.
    if (kind == OutputKind::TextFile) run.helper = MakeFormatHelper(p);
    OpenLogReader(p, run.rd);
    ReaderToFirst(run.rd);
    run.firstPos = ReaderTell(run.rd);
    // The output's time differences start afresh and do not leak into the views.
    run.runDtalt = 0;
    run.base = p.log.st.firstNr;
    run.n = LogEntryCount(p.log);
    run.result = ExportResult::Done;
    run.phase = ExportRun::Phase::SeekFirst;
    return true;
}

bool ExportStep(Program& p, ExportRun& run) {
    if (run.phase == ExportRun::Phase::Finished) return false;
    const TDateTime view = TakeTimeDifference(p, run);
    if (run.cancel) Cancel(p, run);
    else Walk(p, run);
    GiveTimeDifference(p, run, view);
    return run.phase != ExportRun::Phase::Finished;
}

ExportResult ExportFinish(Program& p, ExportRun& run) {
    if (run.phase != ExportRun::Phase::Finished) {
        run.result = ExportResult::Cancelled;
        run.phase = ExportRun::Phase::Finished;
    }
    CloseTarget(p, run);
    ReaderClose(run.rd);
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
