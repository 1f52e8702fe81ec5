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
#include <string>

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

// Writes the log to the target. The log reader keeps its place for the log
// view; in the online view it is closed again afterwards.
ExportResult WriteLogTo(Program& p, const std::string& name, OutputKind kind,
                        const ExportOptions& options = {});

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
