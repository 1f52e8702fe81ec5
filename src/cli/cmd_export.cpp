// `export`: a log file to text in any output format, to another log file, or
// to a pcap capture, with the output filter: the print dialog without the
// dialog.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/log_source.h"
#include "cli/options.h"
#include "cli/pcap_export.h"
#include "cli/stop_signal.h"
#include "core/foundation/output_file.h"
#include "core/foundation/text_encoding.h"
#include "core/log/export_batch.h"
#include "core/log/log_export.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "platform/locale_language.h"

namespace vt8::cli {

namespace {

namespace fs = std::filesystem;

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli export LOG [OPTIONS]\n"
                 "\n"
                 "Writes every entry of the log file LOG that passes the output filter,\n"
                 "oldest first: as text in an output format (to standard output in UTF-8,\n"
                 "or with --out to a file exactly as the program exports it), as JSON lines,\n"
                 "to another log file, or to a pcap capture file.\n"
                 "\n"
                 "Options:\n"
                 "  --out FILE       write the text to FILE (Windows-1252, CR LF) instead of stdout\n"
                 "  --lg8 FILE       write the entries to a new log file FILE (.lg8), numbered from 1\n"
                 "  --pcap FILE      write the frames to a pcap file (link type 250, serial line events)\n"
                 "  --json           one JSON object per entry on stdout\n"
                 "  --filter FILE    output filter file: only entries passing it are written\n"
                 "  --format N       output format 2..8 (default 3)\n"
                 "  --time on|off    the time column (default on)\n"
                 "  --lang ger|usa   language of the texts (default: from the locale)\n"
                 "  -h, --help       show this help\n"
                 "\n"
                 "Files are written under a temporary name and renamed when complete; a\n"
                 "symbolic link is followed to its file. --out and --pcap also write into a\n"
                 "device or a named pipe (/dev/stdout, a FIFO); --lg8 needs a regular file.\n");
}

// The error_code overload returns false instead of throwing, so a target that does not exist yet
// is never taken for the log.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The export text of a temporary file on stdout, in UTF-8 with plain line ends.
bool CopyTextToStdout(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // Each line loses the CR of its CR LF and is converted by AnsiToUtf8 before it is printed
        // with a plain '\n'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::fputs(AnsiToUtf8(line).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    // Both the flush result and the error flag are checked, so a failed write to a closed pipe is
    // reported as a failure.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int ExportResultCode(ExportResult r, const std::string& target) {
    switch (r) {
        case ExportResult::Done: return kExitOk;
        case ExportResult::Cancelled: return Fail("export", "interrupted; " + target + " not written");
        case ExportResult::CannotCreate: return Fail("export", target + ": cannot be created");
        // If OutputFileProblem objects to the target under the default use, the message does not
        // claim that nothing was written.
        case ExportResult::WriteFailed:
            // A device or a pipe may have taken part of it.
            if (!OutputFileProblem(target).empty()) return Fail("export", target + ": writing failed");
            return Fail("export", target + ": writing failed; nothing written");
    }
    return kExitFailure;
}

// A text or log file written by the export's steps; stops at the next step
// once a stop is requested.
struct StepsDone {
    ExportResult result = ExportResult::CannotCreate;
    int64_t missed = 0;  // entries the walk could not read
};
StepsDone WriteThroughSteps(Program& p, const std::string& name, OutputKind kind,
                            const std::atomic<bool>& stop) {
    // If ExportStart fails, its result is returned with no missed entries; otherwise the steps run
    // until ExportStep returns false.
    ExportRun run;
    if (!ExportStart(p, run, name, kind, nullptr, OutputUse::StreamAllowed)) return {run.result, 0};
    while (ExportStep(p, run))
        if (stop) run.cancel = true;
    // Missed entries are taken from run.rd before ExportFinish is called.
    const int64_t missed = ReaderEntriesMissed(run.rd);
    return {ExportFinish(p, run), missed};
}

// The frames as a pcap capture, written in parts as it is built: a capture of
// a large log need not fit in memory, and a pipe gets it as it comes.
bool WritePcapFile(const std::string& file, LogReader& r, const std::atomic<bool>& stop) {
    // Bytes are written once the builder holds at least 256 KiB, so memory stays near one part
    // plus one frame.
    constexpr size_t kPcapPart = 256 * 1024;
    OutputFile out;
    if (!BeginOutput(file, out, OutputUse::StreamAllowed)) return false;
    PcapBuilder b;
    auto writeOut = [&] {
        const std::string& part = b.bytes();
        if (!WriteOutput(out, part.data(), part.size())) return false;
        b.clearBytes();
        return true;
    };
    bool ok = true;
    ForEachPassingEntry(r, [&](const T_Telegramm& te) {
        b.add(te);
        if (b.bytes().size() >= kPcapPart) ok = writeOut();
        // The callback returns false after a failed write or a stop request.
        return ok && !stop.load();
    });
    // The last part is written and the output committed only when nothing failed and no stop came;
    // otherwise the output is dropped, not committed.
    if (ok && !stop.load() && writeOut()) return CommitOutput(out);
    DropOutput(out);
    return false;
}

// One JSON object per passing entry, formatted in batches on both cores;
// false when writing failed.
bool WriteJsonLines(Program& p, LogReader& r, FILE* out, const std::atomic<bool>& stop) {
    // Entries are formatted 4096 at a time; each full batch is written before more entries are
    // collected.
    constexpr size_t kBatch = 4096;
    const std::unique_ptr<FormatHelper> helper = MakeFormatHelper(p);
    // The oldest entry number is read once, so every object is numbered against the same base.
    const int32_t oldestNr = p.log.st.firstNr;
    std::vector<T_Telegramm> batch;
    BatchText text;
    auto writeBatch = [&] {
        FormatBatch(p, helper.get(), batch,
                    [&](Program& q, T_TeleAusgabe& ta, size_t i, std::string& o) {
                        AppendEntryJson(o, q, ta, batch[i], oldestNr);
                        o += '\n';
                    },
                    text);
        batch.clear();
        // The batch text is written as text.first followed by text.later; a short write fails the
        // whole run.
        for (const std::string* part : {&text.first, &text.later})
            if (std::fwrite(part->data(), 1, part->size(), out) != part->size()) return false;
        return true;
    };
    bool ok = true;
    ForEachPassingEntry(r, [&](const T_Telegramm& te) {
        batch.push_back(te);
        if (batch.size() >= kBatch) ok = writeBatch();
        return ok && !stop.load();
    });
    // A stop keeps ok true, so the entries already collected are still written.
    if (ok && !batch.empty()) ok = writeBatch();
    return std::fflush(out) == 0 && ok && !std::ferror(out);
}

}  // namespace

int RunExport(const Args& args) {
    std::string log, out, lg8, pcap, filterFile;
    OutputChoice output;
    int language = platform::DefaultLanguage();
    Options o("export", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        bool ok = true;
        if (o.is("--out")) ok = o.value(out);
        else if (o.is("--lg8")) ok = o.value(lg8);
        else if (o.is("--pcap")) ok = o.value(pcap);
        else if (o.is("--filter")) ok = o.value(filterFile);
        else if (o.is("--json")) output.json = true;
        else if (o.is("--format")) ok = o.number(2, 8, output.format);
        else if (o.is("--time")) {
            bool on = false;
            ok = o.onOff(on);
            output.timeColumn = on;
        } else if (o.is("--lang")) ok = o.language(language);
        else if (o.positional() && log.empty()) log = o.word();
        else return o.unknown();
        if (!ok) return o.status();
    }
    if (log.empty()) return Fail("export", "no log file given (try --help)", kExitUsage);
    // Each given target counts as 1; none at all means text on standard output.
    const int targets = !out.empty() + !lg8.empty() + !pcap.empty() + output.json;
    if (targets > 1) return Fail("export", "choose one of --out, --lg8, --pcap and --json", kExitUsage);
    // The extension must be exactly ".lg8": "copy.LG8" is refused.
    if (!lg8.empty() && fs::path(lg8).extension() != ".lg8")
        return Fail("export", lg8 + ": a log file ends in .lg8", kExitUsage);
    // Overwriting the log being read is refused; a target that does not exist yet passes.
    for (const std::string* t : {&out, &lg8, &pcap})
        if (!t->empty() && SameFile(*t, log)) return Fail("export", *t + ": is the log being exported", kExitUsage);
    // Said before the log is read: a name that cannot take the output.
    for (const std::string* t : {&out, &pcap})
        if (const std::string problem = OutputFileProblem(*t, OutputUse::StreamAllowed); !t->empty() && !problem.empty())
            return Fail("export", *t + ": " + problem);
    // The log file is checked without StreamAllowed, so a device or a FIFO is refused here.
    if (const std::string problem = OutputFileProblem(lg8); !lg8.empty() && !problem.empty())
        return Fail("export", lg8 + ": " + problem + "; a log is written only into a regular file");

    // This empty filter is applied only when a filter file was given.
    T_Filter filter{};
    if (!filterFile.empty())
        if (const int code = LoadOutputFilter("export", filterFile, filter)) return code;

    LogSource src;
    if (!OpenLogSource("export", log, src)) return src.exitCode;

    // Stop handling is set up before any output is written, and every writer polls the same flag.
    CatchStopSignals();
    std::atomic<bool>& stopRequested = StopRequested();
    // What could be read is written; entries that could not be are counted
    // and make the run fail.
    auto finish = [&](int code, int64_t missed, bool readErrors) {
        // The order of checks: the writer's own error first, then an interruption, then skipped
        // entries, then read errors, which fail without a message of their own.
        if (code != kExitOk) return code;
        if (stopRequested) return Fail("export", "interrupted");
        if (missed > 0)
            return Fail("export", log + ": " + std::to_string(missed) +
                                      " entries cannot be read and were skipped");
        return readErrors ? kExitFailure : kExitOk;
    };

    if (!pcap.empty()) {
        // Frames only: no catalogue text is needed. The output filter is the
        // filter file's, else the one the log was recorded with.
        T_Filter outputFilter = src.stored.ap.aflt;
        if (!filterFile.empty()) UseOutputFilter(outputFilter, filter);
        LogReader r;
        OpenSourceReader("export", src, r, &outputFilter);
        const bool written = WritePcapFile(pcap, r, stopRequested);
        // The stop is checked first, so an interrupted capture is reported as interrupted and not
        // as a write failure.
        if (stopRequested) return Fail("export", "interrupted; " + pcap + " not written");
        if (!written) return Fail("export", pcap + ": cannot be written");
        return finish(kExitOk, ReaderEntriesMissed(r), src.readErrors > 0);
    }

    CliHost host;
    int startCode = kExitFailure;
    // A log file gets the entries as they are: no catalogue text is needed.
    const std::unique_ptr<Program> program = StartEngineOnLog(
        "export", host, src, language, startCode, lg8.empty() ? CatalogueUse::Texts : CatalogueUse::WhenPresent);
    if (!program) return startCode;
    Program& p = *program;
    // The filter file replaces the output filter stored with the log.
    if (!filterFile.empty()) UseOutputFilter(p.ap.aflt, filter);
    ApplyOutputChoice(p, output);

    if (output.json) {
        LogReader r;
        OpenLogReader(p, r);
        const bool ok = WriteJsonLines(p, r, stdout, stopRequested);
        // Any error notice during the run, counted by the host, makes the run fail even though the
        // output was written.
        return ok ? finish(kExitOk, ReaderEntriesMissed(r), host.errorNotices > 0)
                  : OutputFailed("export");
    }
    auto written = [&](const std::string& name, OutputKind kind, const std::string& target) {
        const StepsDone d = WriteThroughSteps(p, name, kind, stopRequested);
        return finish(ExportResultCode(d.result, target), d.missed, host.errorNotices > 0);
    };
    // ExportStart is given the absolute path, while messages use the name as it was typed.
    if (!lg8.empty()) return written(fs::absolute(lg8).string(), OutputKind::LogFile, lg8);
    if (!out.empty()) return written(fs::absolute(out).string(), OutputKind::TextFile, out);

    // Standard output: the exported text from a private temporary folder.
    std::string folder = (fs::temp_directory_path() / "vantor8-export-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder there; a null
    // return means no folder was made.
    if (!::mkdtemp(folder.data())) return Fail("export", "cannot make a temporary folder");
    const std::string text = folder + "/export.txt";
    const StepsDone d = WriteThroughSteps(p, text, OutputKind::TextFile, stopRequested);
    const int code = ExportResultCode(d.result, "the text");
    // The text is copied only after a successful export, so a failed export prints nothing on
    // standard output.
    const bool copied = code == kExitOk && CopyTextToStdout(text);
    std::error_code ec;
    // The folder is removed whether or not the export and the copy succeeded; a removal error is
    // ignored.
    fs::remove_all(folder, ec);
    if (code != kExitOk) return code;
    return copied ? finish(kExitOk, d.missed, host.errorNotices > 0) : OutputFailed("export");
}

}  // namespace vt8::cli
