// `info`: what a log file holds: its header, the state block, pages and
// entries, the first and the last entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/log_source.h"
#include "cli/options.h"
#include "core/log/log_count.h"
#include "core/log/log_format.h"
#include "core/log/log_reader.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli info LOG...\n"
                 "\n"
                 "Prints the header, the state block and the page and entry counts of each\n"
                 "log file as KEY: VALUE lines. The file is only read.\n"
                 "\n"
                 "  -h, --help   show this help\n");
}

std::string Stamp(TDateTime dt) {
    const std::string s = TimeStampText(dt);
    return s.empty() ? "-" : s;
}

// Each file is opened twice: by OpenLogSource for its contents, and here directly for the raw
// header and the file size.
int Info(const std::string& file, bool heading) {
    LogSource src;
    if (!OpenLogSource("info", file, src)) return src.exitCode;
    // The first 16 bytes, as four 32-bit integers; the fields at index 1 and 2 are printed as the
    // header's size and state.
    int32_t head[4] = {};
    struct stat fileStat {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A short read of the header or a failed fstat counts as "cannot be read".
    const bool read = fd >= 0 && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
                      ::fstat(fd, &fileStat) == 0;
    if (fd >= 0) ::close(fd);
    if (!read) return Fail("info", file + ": cannot be read");

    LogReader r;
    OpenSourceReader("info", src, r, nullptr);
    ReaderToFirst(r);
    // An entry whose lga is 0 at either end is stepped over once, toward the middle of the log.
    if (ReaderEntry(r).lga == 0) ReaderNext(r);
    const T_Telegramm first = ReaderEntry(r);
    ReaderToLast(r);
    if (ReaderEntry(r).lga == 0) ReaderPrev(r);
    const T_Telegramm last = ReaderEntry(r);
    // Every page is read, so that what is said below is what can be read.
    ReaderCountAll(r);
    const int64_t missed = ReaderEntriesMissed(r);

    const T_LogState& st = src.store.st;
    // Pages in use are counted across the wrap: with 10 pages, oldest page 8 and write page 2, (2
    // − 8 + 10) % 10 + 1 = 5, which is pages 8, 9, 0, 1 and 2.
    const int32_t inUse = (st.writePage - st.oldestPage + st.pageCount) % st.pageCount + 1;
    // A log closed properly says how long it is; a copy cut short is not.
    const bool cutShort = head[2] == kLogClosed && fileStat.st_size < head[1];
    if (heading) std::printf("%s:\n", file.c_str());
    std::printf("file: %s\n", src.path.c_str());
    if (cutShort)
        std::printf("closed properly: no, the file is shorter than its header says (%lld of %d bytes)\n",
                    static_cast<long long>(fileStat.st_size), head[1]);
    else
        std::printf("closed properly: %s\n",
                    src.status == LogOpenStatus::Opened ? "yes" : "no (entries recovered from the pages)");
    std::printf("header size field: %d\nheader state field: %d\n", head[1], head[2]);
    std::printf("file size: %lld\n", static_cast<long long>(fileStat.st_size));
    std::printf("protocol mode: %d\n", src.stored.ap.prot);
    std::printf("ports: channel 1 COM %d, channel 2 COM %d\n", src.stored.bp[0].cnr, src.stored.bp[1].cnr);
    std::printf("pages: %d\npages in use: %d\noldest page: %d\nwrite page: %d\n", st.pageCount, inUse,
                st.oldestPage, st.writePage);
    std::printf("entries: %lld\n", static_cast<long long>(LogEntryCount(src.store)));
    if (missed > 0) std::printf("entries that cannot be read: %lld\n", static_cast<long long>(missed));
    std::printf("first number: %d\nlast number: %d\n", st.firstNr, st.lastNr);
    std::printf("first time: %s\nlast time: %s\n", first.lga ? Stamp(first.dt).c_str() : "-",
                last.lga ? Stamp(last.dt).c_str() : "-");
    std::printf("lower time stamp: %s\nnewest time stamp: %s\n", Stamp(st.lowTime).c_str(),
                Stamp(st.newTime).c_str());
    // Output errors are checked first, so a broken stdout wins over the problems found in the log.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return OutputFailed("info");
    // After the output, the checks fail in this order: a cut-short file, unreadable entries, then
    // read errors without a message.
    if (cutShort) return Fail("info", file + ": the file is shorter than its header says");
    if (missed > 0)
        return Fail("info", file + ": " + std::to_string(missed) + " of its entries cannot be read");
    if (src.readErrors > 0) return kExitFailure;
    return kExitOk;
}

}  // namespace

int RunInfo(const Args& args) {
    std::vector<std::string> files;
    Options o("info", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        if (!o.positional()) return o.unknown();
        files.push_back(o.word());
    }
    if (files.empty()) return Fail("info", "no log file given (try --help)", kExitUsage);
    int result = kExitOk;
    for (size_t i = 0; i < files.size(); ++i) {
        // A blank line separates the reports, and each report gets its file name as a heading only
        // when more than one file is given.
        if (i > 0) std::printf("\n");
        const int code = Info(files[i], files.size() > 1);
        // Every file is reported even after a failure; the code returned is that of the last file
        // that failed.
        if (code != kExitOk) result = code;
    }
    return result;
}

}  // namespace vt8::cli
