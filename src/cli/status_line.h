#pragma once
// The one-line status of monitor and record on a terminal: telegrams and
// errors per direction, the log's size and ring use, redrawn in place on
// stderr. Nothing in place when stderr is no terminal (a pipe, a file, a
// service); there, when asked, a plain line on stdout every so often, which
// a journal keeps as one line each.
#include <cstdint>
#include <string>

#include "core/app/program.h"

namespace vt8::cli {

// "E1 12/0  S1 10/0  E2 0/0  S2 0/0  log 1.2 MB  ring 3%": telegrams/errors.
std::string StatusText(const Program& p);

class StatusLine {
public:
    // Shown in place only when wanted and stderr is a terminal; as plain
    // lines every plainEveryMs (0 = never) when stdout is no terminal.
    StatusLine(bool wanted, uint32_t plainEveryMs = 0);
    ~StatusLine() { hide(); }
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Redraws at most every few hundred milliseconds, and at once after
    // hide(); prints the plain line when its time has come.
    void update(const Program& p, uint32_t nowMs);
    // Clears the line, before other output goes to the terminal.
    void hide();

private:
    bool active_ = false;
    bool shown_ = false;
    uint32_t lastMs_ = 0;
    uint32_t plainEveryMs_ = 0;
    bool plainStarted_ = false;
    uint32_t plainLastMs_ = 0;
};

}  // namespace vt8::cli
