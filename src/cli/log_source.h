#pragma once
// A log file opened for reading by export and info: checked to be a log
// first, opened as the program's log with the parameters it carries, and
// never written to.
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_host.h"
#include "core/app/program.h"
#include "core/log/log_file.h"

namespace vt8::cli {

struct LogSource {
    std::unique_ptr<Program> program;
    LogOpenStatus status = LogOpenStatus::Refused;  // Opened or Recovered once open
    int exitCode = 0;                               // when program is null
};

// Prints the one-line reason (or the catalogue's message) when the file
// cannot be read as a log.
LogSource OpenLogForReading(const char* command, CliHost& host, const std::string& file, int language);

// Calls fn with every entry that passes the output filter, oldest first;
// stops early when fn returns false.
void ForEachPassingEntry(Program& p, const std::function<bool(const T_Telegramm&)>& fn);

}  // namespace vt8::cli
