#pragma once
// A log file opened for reading by export and info: checked to be a log,
// opened read-only and never written to. Reading it needs no catalogue; only
// the commands that print the formatter's texts start an engine with one.
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_host.h"
#include "core/app/program.h"
#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"

namespace vt8::cli {

struct LogSource {
    std::string path;                               // absolute
    LogStore store;                                 // the log, read-only
    LogHeaderRecords stored;                        // the records it was recorded with, made safe
    LogOpenStatus status = LogOpenStatus::Refused;  // Opened or Recovered once open
    int exitCode = 0;                               // when it could not be opened
    int readErrors = 0;                             // readers that met a page they could not read
};

// Opens file into src; false (with a one-line message and src.exitCode)
// when it cannot be read as a log.
bool OpenLogSource(const char* command, const std::string& file, LogSource& src);

// A reader over the source with that output filter (null: every entry);
// a page that cannot be read is reported once on stderr and counted.
void OpenSourceReader(const char* command, LogSource& src, LogReader& r, const T_Filter* filter);

// A program over the same log; null (with a message and exitCode) on
// failure. With texts it has the catalogue, for the commands that print its
// texts; without, it can copy entries only; WhenPresent takes the catalogue
// for its messages when there is one.
enum class CatalogueUse { Texts, None, WhenPresent };
std::unique_ptr<Program> StartEngineOnLog(const char* command, CliHost& host, const LogSource& src,
                                          int language, int& exitCode, CatalogueUse use = CatalogueUse::Texts);

// Calls fn with every entry that passes the reader's output filter, oldest
// first; stops early when fn returns false.
void ForEachPassingEntry(LogReader& r, const std::function<bool(const T_Telegramm&)>& fn);

}  // namespace vt8::cli
