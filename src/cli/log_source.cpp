#include "cli/log_source.h"

#include <filesystem>

#include "cli/engine_start.h"
#include "cli/options.h"
#include "core/app/language.h"
#include "core/app/stored_parameters.h"
#include "core/foundation/record_defaults.h"
#include "core/foundation/regular_file.h"
#include "core/log/filter.h"

namespace vt8::cli {

namespace {

// The general and channel parameters as the program takes them from a log
// header: defaults where the header holds none it can use, then made safe.
LogHeaderRecords SafeStoredRecords(const LogHeaderRecords& header) {
    LogHeaderRecords r;
    SetDefaults(r.ap);
    SetDefaults(r.bp[0]);
    if (StoredParametersUsable(header.ap)) r.ap = header.ap;
    MakeSafe(r.ap);
    NormaliseFilter(r.ap.aflt);
    NormaliseFilter(r.ap.lflt);
    r.bp[1] = r.bp[0];
    for (int i = 0; i < 2; ++i) {
        if (header.bp[i].lg == sizeof(T_BetriebsPar)) r.bp[i] = header.bp[i];
        MakeSafe(r.bp[i], i + 1, {});
    }
    return r;
}

}  // namespace

bool OpenLogSource(const char* command, const std::string& file, LogSource& src) {
    if (const std::string problem = RegularFileProblem(file); !problem.empty()) {
        src.exitCode = Fail(command, file + ": " + problem);
        return false;
    }
    src.path = std::filesystem::absolute(file).string();
    LogHeaderRecords header;
    const LogOpenResult r = OpenLogFile(src.store, src.path, header, LogAccess::ReadOnly);
    src.status = r.status;
    if (r.status == LogOpenStatus::Missing) {
        src.exitCode = Fail(command, file + ": empty file, not a log");
        return false;
    }
    if (r.status != LogOpenStatus::Opened && r.status != LogOpenStatus::Recovered) {
        src.exitCode = Fail(command, file + ": " + (r.reason.empty() ? "cannot be read as a log" : r.reason));
        return false;
    }
    src.stored = SafeStoredRecords(header);
    return true;
}

void OpenSourceReader(const char* command, LogSource& src, LogReader& r, const T_Filter* filter) {
    r.onReadError = [command, &src] {
        ++src.readErrors;
        Fail(command, src.path + ": a part of the log cannot be read");
    };
    ReaderOpen(r, src.store, filter);
}

std::unique_ptr<Program> StartEngineOnLog(const char* command, CliHost& host, const LogSource& src,
                                          int language, int& exitCode, CatalogueUse use) {
    std::unique_ptr<Program> p = use == CatalogueUse::Texts ? StartEngine(host, language) : StartEngineWithoutTexts(host);
    if (p && use == CatalogueUse::WhenPresent) {
        // Without a host a missing catalogue says nothing: the messages then
        // go without their words.
        p->host = nullptr;
        if (!LoadLanguage(*p, 0) || (language != 0 && !LoadLanguage(*p, language))) p->av.TxtList.clear();
        p->host = &host;
    }
    if (!p) {
        exitCode = kExitNoCatalogue;
        return nullptr;
    }
    p->einst.ausgonl = false;  // the log view: the reader stays where it is
    const LogOpenStatus status = OpenLog(*p, src.path, false, LogAccess::ReadOnly);
    if (status != LogOpenStatus::Opened && status != LogOpenStatus::Recovered) {
        exitCode = Fail(command, src.path + ": cannot be read as a log");
        return nullptr;
    }
    TakeStoredParameters(*p);  // the protocol mode and channels the entries were recorded with
    // The bit rate comes from the catalogue's list; without it, the one the
    // log holds stays (opening a log takes the rate from the list again).
    if (p->av.TxtList.empty()) {
        p->com1.bp.baud = src.stored.bp[0].baud;
        p->com2.bp.baud = src.stored.bp[1].baud;
    }
    return p;
}

void ForEachPassingEntry(LogReader& r, const std::function<bool(const T_Telegramm&)>& fn) {
    ReaderToFirst(r);
    // The first page may be unreadable while later ones are not.
    bool more = (ReaderEntry(r).lga != 0 && ReaderEntryPasses(r)) || ReaderNextPassing(r);
    while (more && fn(ReaderEntry(r))) more = ReaderNextPassing(r);
}

}  // namespace vt8::cli
