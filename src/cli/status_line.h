#pragma once
// The one-line status of monitor and record on a terminal: telegrams and
// errors per direction, the log's size and ring use, redrawn in place on
// stderr. Nothing when stderr is no terminal (a pipe, a file, a service).
#include <cstdint>
#include <string>

#include "core/app/program.h"

namespace vt8::cli {

// "E1 12/0  S1 10/0  E2 0/0  S2 0/0  log 1.2 MB  ring 3%": telegrams/errors.
std::string StatusText(const Program& p);

class StatusLine {
public:
    // Shown only when wanted and stderr is a terminal.
    explicit StatusLine(bool wanted);
    ~StatusLine() { hide(); }
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Redraws at most every few hundred milliseconds, and at once after hide().
    void update(const Program& p, uint32_t nowMs);
    // Clears the line, before other output goes to the terminal.
    void hide();

private:
    bool active_ = false;
    bool shown_ = false;
    uint32_t lastMs_ = 0;
};

}  // namespace vt8::cli
