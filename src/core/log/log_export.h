#pragma once
// Printing and exporting the log: every entry that passes the output filter,
// oldest first, in the current output format, to a text file, a printer or
// another log file.
//
// A file target is written under a temporary name beside it and takes its
// name only when complete: a failed or cancelled export leaves whatever
// stood there before.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/log/export_batch.h"
#include "core/foundation/output_file.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"

namespace vt8 {

struct Program;

enum class OutputKind : int32_t { TextFile = 0, Printer = 1, LogFile = 2 };

// The printer, implemented by the window. Positions are the printer's dots.
class PrintTarget {
public:
    struct Page {
        int32_t lineHeight = 1;   // text height of "X" in the view font at size 10
        int32_t top = 0;          // top margin
        int32_t bottomLimit = 0;  // below this a new page begins
    };
    virtual ~PrintTarget() = default;
    // Starts the print job; false when the printer cannot be used.
    virtual bool begin(Page& page) = 0;
    virtual void newPage() = 0;
    // Draws a line at the left margin.
    virtual void drawLine(int32_t y, const std::string& text) = 0;
    virtual void end() = 0;    // prints the job
    virtual void abort() = 0;  // drops the job
};

struct ExportOptions {
    PrintTarget* printer = nullptr;  // for OutputKind::Printer
    // Called every hundred entries or so with the share done in percent,
    // after the host's pending messages were processed; false cancels.
    std::function<bool(int percent)> progress;
};

enum class ExportResult {
    Done,
    Cancelled,     // nothing left at the target (the printer job dropped)
    CannotCreate,  // the target could not be made; no output
    WriteFailed,   // writing failed; nothing left at the target
};

// Writes the log to the target through a reader of its own: the log view's
// reader keeps its place.
ExportResult WriteLogTo(Program& p, const std::string& name, OutputKind kind,
                        const ExportOptions& options = {});



// One run of the output, for a window that must stay responsive: start it,
// call ExportStep from the main loop until it gives false, then finish it.
// Each step does a bounded piece (at most a few hundred entries looked at)
// and lends the shared time difference back to the views in between, so the
// log view may draw while the output runs.
struct ExportRun {
    ExportRun();
    ExportRun(ExportRun&&) noexcept;
    ExportRun& operator=(ExportRun&&) noexcept;
    ~ExportRun();

    enum class Phase { SeekFirst, Write, Seek, End, Finished };
    OutputKind kind = OutputKind::TextFile;
    Phase phase = Phase::SeekFirst;
    ExportResult result = ExportResult::Done;
    bool cancel = false;  // set by Cancel; the next step ends the run
    // Printer.
    PrintTarget* printer = nullptr;
    PrintTarget::Page page;
    int32_t y = 0;
    bool aborted = false;
    // Text file: Windows-1252 lines ended by CR LF, written in blocks.
    OutputFile text;
    std::string buffer;
    std::string writing;  // the buffer being written while a batch is formatted
    // Text file: entries formatted ahead in batches, on both cores.
    std::unique_ptr<FormatHelper> helper;  // the second core, null with one
    std::vector<T_Telegramm> batch;    // entries formatted ahead, in order
    std::vector<T_Telegramm> ahead;    // the entries after them, read ahead
    BatchText batchText;               // their text
    BatchText lastText;                // the text of the batch before
    size_t batchNext = 0;              // the next entry of the batch to write
    size_t batchCopied = 0;            // entries before it are in buffer or written
    // Log file, written under a temporary name until complete.
    std::unique_ptr<LogStore> log;
    std::string logTmp;
    std::string logName;
    int64_t missingNoted = 0;  // entries of a damaged log already said to be missing
    // The walk through the log.
    LogReader rd;             // the run's own reader
    ReaderPos firstPos;       // the oldest entry
    T_TeleAusgabe ta{};
    T_Telegramm te{};         // the entry to write next, unless the batch holds it
    int32_t base = 0;         // first number of the log
    int64_t n = 0;            // entries to write, by number; -1 none
    int64_t mark = 0;         // progress mark
    int percent = 0;
    bool markReached = false;  // the last step ended at a new progress mark
    int32_t pageNr = 0;
    TDateTime date = 0;       // of the last date line or heading
    bool failed = false;
    TDateTime runDtalt = 0;   // the run's time difference, kept between steps
};

// Opens the target and stands on the oldest entry. False when the target
// cannot be made (result CannotCreate); the run is then finished already.
// A text file may go into a device or a named pipe where `use` allows it; a
// log file is always a regular file.
bool ExportStart(Program& p, ExportRun& run, const std::string& name, OutputKind kind,
                 PrintTarget* printer = nullptr, OutputUse use = OutputUse::FileOnly);
// A bounded piece of the output; false once the run has ended (the end or
// cancel line written). A step also ends at each new progress mark.
bool ExportStep(Program& p, ExportRun& run);
// Closes the target (renaming a complete file into place, dropping an
// unfinished one) and gives the reader back to the views. A run left
// unfinished counts as cancelled.
ExportResult ExportFinish(Program& p, ExportRun& run);

// The file a typed name stands for: a name without directory goes into the
// data directory; a log file takes the log extension (catalogue text 1200),
// a text file without extension gets ".txt". errorText is the catalogue text
// to show instead (1318 no file name, 1315 the current log file), else 0.
struct ExportName {
    std::string path;
    int errorText = 0;
};
ExportName ExportTargetName(const Program& p, const std::string& typed, OutputKind kind);

}  // namespace vt8
