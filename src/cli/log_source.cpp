#include "cli/log_source.h"

#include <filesystem>

#include "cli/engine_start.h"
#include "cli/options.h"
#include "core/app/stored_parameters.h"
#include "core/foundation/regular_file.h"
#include "core/log/log_reader.h"

namespace vt8::cli {

LogSource OpenLogForReading(const char* command, CliHost& host, const std::string& file, int language) {
    LogSource s;
    if (const std::string problem = RegularFileProblem(file); !problem.empty()) {
        s.exitCode = Fail(command, file + ": " + problem);
        return s;
    }
    // A probe first: opening it as the program's log would create a missing
    // or empty file, and the reason for a refusal is plainer here.
    {
        LogStore probe;
        LogHeaderRecords header;
        const LogOpenResult r = OpenLogFile(probe, file, header, LogAccess::ReadOnly);
        if (r.status == LogOpenStatus::Missing) {
            s.exitCode = Fail(command, file + ": empty file, not a log");
            return s;
        }
        if (r.status == LogOpenStatus::Refused) {
            s.exitCode = Fail(command, file + ": " + r.reason);
            return s;
        }
    }
    s.program = StartEngine(host, language);
    if (!s.program) {
        s.exitCode = kExitNoCatalogue;
        return s;
    }
    Program& p = *s.program;
    p.einst.ausgonl = false;  // the log view: the reader stays where it is
    s.status = OpenLog(p, std::filesystem::absolute(file).string(), false, LogAccess::ReadOnly);
    if (s.status != LogOpenStatus::Opened && s.status != LogOpenStatus::Recovered) {
        s.program.reset();
        s.exitCode = Fail(command, file + ": cannot be read as a log");
        return s;
    }
    TakeStoredParameters(p);  // the protocol mode and channels the entries were recorded with
    return s;
}

void ForEachPassingEntry(Program& p, const std::function<bool(const T_Telegramm&)>& fn) {
    if (!ReaderIsOpen(p)) ReaderOpen(p);
    ReaderToFirst(p);
    // The first page may be unreadable while later ones are not.
    bool more = (ReaderEntry(p).lga != 0 && ReaderEntryPasses(p)) || ReaderNextPassing(p);
    while (more && fn(ReaderEntry(p))) more = ReaderNextPassing(p);
}

}  // namespace vt8::cli
