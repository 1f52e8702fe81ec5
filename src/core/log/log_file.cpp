/*
 * Keeps the log file behind a LogStore and ties it to the program's state. CreateLogFile writes a
 * header marked open over a fresh file and reopens it with a write lock. OpenLogFile checks tag,
 * open state and state block, then trusts a properly closed log only after LoadClosedState
 * confirms it against its pages, and otherwise rebuilds the state with RecoverLogState.
 * FlushLogFile writes page and header still marked open, and only after a sync flips the mark to
 * closed, so an interrupted flush is recovered on the next open. The Program-level calls close the
 * shared reader before touching the store and reopen it afterwards.
 */
#include "core/log/log_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/output_file.h"
#include "core/foundation/shown_text.h"
#include "core/foundation/text_format.h"
#include "core/log/filter.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"

namespace vt8 {

namespace {

constexpr int kRebuildAtEnd = 35;
// Used as the refusal reason when the write lock cannot be taken; OpenLogFile also sets inUse
// then, so a viewer can retry read-only.
constexpr const char* kLogInUse = "another program is writing into this log";

// Header and state block as they stand at the start of the file; the filters
// are stored switched off.
void BuildHeader(uint8_t* h, const T_LogState& st, const T_AllgPar& ap, const T_BetriebsPar& bp1,
                 const T_BetriebsPar& bp2, int32_t size, int32_t openState) {
    // The whole area up to the first page is zeroed first, so the gaps between the records are
    // always written as zeros.
    std::memset(h, 0, kPagesOfs);
    std::memcpy(h + kHdrTagOfs, &kFileTag, 4);
    std::memcpy(h + kHdrSizeOfs, &size, 4);
    std::memcpy(h + kHdrStateOfs, &openState, 4);
    T_AllgPar stored = ap;
    stored.aflt.aktiv = 0;
    stored.lflt.aktiv = 0;
    std::memcpy(h + kHdrAllgParOfs, &stored, sizeof stored);
    std::memcpy(h + kHdrBetriebsPar1Ofs, &bp1, sizeof bp1);
    std::memcpy(h + kHdrBetriebsPar2Ofs, &bp2, sizeof bp2);
    std::memcpy(h + kStateOfs, &st, sizeof st);
}

void ClearWritePage(LogStore& s) {
    std::memset(s.page, 0, sizeof s.page);
    // An empty write page: the next entry goes right after the page head.
    s.newest = kPageHeadSize;
}

LogOpenResult Refuse(int& fd, std::string reason) {
    // The descriptor is closed before returning, so a refused file is neither kept open nor
    // changed.
    CloseFile(fd);
    return {LogOpenStatus::Refused, std::move(reason)};
}

// The entries a state block written at a proper close counted that the
// recovered log does not hold.
int64_t EntriesLost(const T_LogState& stored, const LogStore& s) {
    // The claimed count is checked against what all pages could hold at most, so a wild state
    // block yields no count. The unsigned subtraction lets the numbers wrap: firstNr 10, lastNr 19
    // gives claimed 10.
    constexpr int64_t kMaxPerPage = (kPageSize - kPageHeadSize) / kMinEntrySize;
    const int64_t claimed = static_cast<int64_t>(static_cast<uint32_t>(stored.lastNr) - static_cast<uint32_t>(stored.firstNr)) + 1;
    if (stored.lastNr == 0 || claimed > kMaxPerPage * stored.pageCount) return 0;  // no count to trust
    const int64_t held = LogEntryCount(s);
    if (held == 0) return claimed;
    // The recovered numbers, counted from the stored first number.
    const int64_t from = static_cast<int32_t>(static_cast<uint32_t>(s.st.firstNr) - static_cast<uint32_t>(stored.firstNr));
    const int64_t to = from + held - 1;
    // Example: stored 10..19 (claimed 10), recovered firstNr 15 with 8 entries gives from 5 and to
    // 12. That makes inside min(12, 9) − max(5, 0) + 1 = 5, so 5 are lost.
    const int64_t inside = std::max<int64_t>(0, std::min<int64_t>(to, claimed - 1) - std::max<int64_t>(from, 0) + 1);
    return claimed - inside;
}

// A log closed properly is taken as its state block says, once the write
// page and the oldest page agree with it; anything else is recovered.
bool LoadClosedState(LogStore& s) {
    const T_LogState& st = s.st;
    const int32_t pc = st.pageCount;
    // Page indices outside the ring make the state block unusable; the caller then recovers.
    if (st.oldestPage < 0 || st.oldestPage >= pc || st.writePage < 0 || st.writePage >= pc)
        return false;
    if (!ReadAllAt(s.fd, s.page, kPageSize, PageOffset(st.writePage))) return false;
    const PageScan w = ScanPage(s.page);
    if (w.damaged) return false;
    bool agrees;
    // An empty write page only fits an empty log whose oldest and write page are the same.
    if (w.count == 0) {
        agrees = st.lastNr == 0 && st.firstNr == 0 && st.oldestPage == st.writePage;
    } else if (st.oldestPage == st.writePage) {
        agrees = w.lastNr == st.lastNr && w.firstNr == st.firstNr;
    } else {
        // With separate pages, the first number is confirmed on the oldest page and the last on
        // the write page.
        std::vector<uint8_t> oldest(kPageSize);
        const bool read = ReadAllAt(s.fd, oldest.data(), kPageSize, PageOffset(st.oldestPage));
        const PageScan o = ScanPage(oldest.data());
        agrees = read && w.lastNr == st.lastNr && o.count > 0 && o.firstNr == st.firstNr;
    }
    if (!agrees) return false;
    TrimPage(s.page, w);
    // The in-memory page head is rebuilt from the scan, so writing resumes at w.newest. newestOfs
    // is kept relative to the end of the page head.
    T_PageHead h = PageHeadOf(s.page);
    h.firstNr = w.firstNr;
    h.firstTime = w.firstTime;
    h.newestOfs = w.newest - kPageHeadSize;
    SetPageHead(s.page, h);
    s.newest = w.newest;
    return true;
}

void Notice(Program& p, const std::string& text, NoticeSymbol symbol) {
    // Without a host the notice is dropped.
    if (p.host) p.host->notice(text, symbol, NoticeButtons::Ok);
}

void RequestRebuildAtEnd(Program& p) {
    if (p.host) p.host->post(HostMessage::ViewRebuild, kRebuildAtEnd, 0);
}

void ApplyHeader(Program& p, const LogHeaderRecords& h) {
    if (StoredParametersUsable(h.ap)) p.ap = h.ap;
    if (h.bp[0].lg == sizeof(T_BetriebsPar)) p.com1.bp = h.bp[0];
    if (h.bp[1].lg == sizeof(T_BetriebsPar)) p.com2.bp = h.bp[1];
}

bool OlderThanADay(Program& p, TDateTime lowTime) {
    if (!p.host) return false;
    const TDateTime today = std::trunc(LogTimeNow(p));
    // Compared with today's midnight, in either direction. Written as a negation, a lowTime that
    // compares false (NaN) also counts as too old.
    return !(std::fabs(lowTime - today) <= 1.0);
}

}  // namespace

bool StoredParametersUsable(const T_AllgPar& ap) {
    return ap.lg == sizeof(T_AllgPar) && ap.maxlog >= 0 && ap.maxlog <= kMaxLogMb && ap.prot >= 0 &&
           ap.prot <= 2;
}

bool CreateLogFile(LogStore& s, const std::string& name, const T_AllgPar& ap,
                   const T_BetriebsPar& bp1, const T_BetriebsPar& bp2) {
    // The store is reset before any file work, so it holds the new empty state even when creation
    // fails.
    CloseFile(s.fd);
    s.st = NewLogState(PageCountFor(ap.maxlog));
    ClearWritePage(s);
    s.unsaved = false;
    s.markedOpen = true;
    s.writeFailed = false;
    s.writtenNr = 0;
    s.unwritten.clear();
    s.handedOn = {};
    s.recovered = false;
    s.lostEntries = 0;
    s.changed = false;
    uint8_t h[kPagesOfs];
    // The header is marked open and sized as the header alone: no pages are in use yet.
    BuildHeader(h, s.st, ap, bp1, bp2, kPagesOfs, kLogOpen);
    // A log another program writes into is not replaced under its feet.
    if (LockedByAnother(name)) return false;
    if (!ReplaceFile(name, [&](int fd) { return WriteAllAt(fd, h, sizeof h, 0); })) return false;
    s.fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    s.readOnly = false;
    // A file that cannot be locked is closed again, so the call returns false.
    if (s.fd >= 0 && !LockForWriting(s.fd)) CloseFile(s.fd);
    return s.fd >= 0;
}

LogOpenResult OpenLogFile(LogStore& s, const std::string& name, LogHeaderRecords& header,
                          LogAccess access) {
    CloseFile(s.fd);
    const bool readOnly = access == LogAccess::ReadOnly;
    // O_NONBLOCK: a named pipe must not keep the program waiting.
    int fd = ::open(name.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {LogOpenStatus::Missing, {}};
        return Refuse(fd, std::strerror(errno));
    }
    struct stat fileStat {};
    // Only regular files are accepted; a pipe or device is refused without being read.
    if (::fstat(fd, &fileStat) != 0 || !S_ISREG(fileStat.st_mode)) return Refuse(fd, "not a regular file");
    // One writer at a time; readers need no lock.
    if (!readOnly && !LockForWriting(fd)) {
        LogOpenResult refused = Refuse(fd, kLogInUse);
        refused.inUse = true;
        return refused;
    }
    const int64_t size = FileSizeOf(fd);
    // An empty file counts as no file, so OpenLog creates a log there.
    if (size == 0) {
        CloseFile(fd);
        return {LogOpenStatus::Missing, {}};
    }
    uint8_t h[kPagesOfs];
    if (size < kPagesOfs || !ReadAllAt(fd, h, sizeof h, 0))
        return Refuse(fd, "too short for a log file");
    uint32_t tag = 0;
    int32_t openState = 0;
    std::memcpy(&tag, h + kHdrTagOfs, 4);
    std::memcpy(&openState, h + kHdrStateOfs, 4);
    if (tag != kFileTag || (openState != kLogClosed && openState != kLogOpen))
        return Refuse(fd, "not a log file");
    T_LogState st;
    std::memcpy(&st, h + kStateOfs, sizeof st);
    if (st.lg != kStateSize || st.pageCount < 1 || st.pageCount > kMaxPages)
        return Refuse(fd, "the state block of the log is damaged");
    std::memcpy(&header.ap, h + kHdrAllgParOfs, sizeof header.ap);
    std::memcpy(&header.bp[0], h + kHdrBetriebsPar1Ofs, sizeof header.bp[0]);
    std::memcpy(&header.bp[1], h + kHdrBetriebsPar2Ofs, sizeof header.bp[1]);

    s.fd = fd;
    s.readOnly = readOnly;
    s.st = st;
    // The overwrite count is not carried over from the file; it starts at zero on each open.
    s.st.overwritten = 0;
    s.unsaved = false;
    s.writeFailed = false;
    s.markedOpen = openState == kLogOpen;
    s.unwritten.clear();
    s.handedOn = {};
    s.recovered = false;
    s.lostEntries = 0;
    s.changed = false;
    // Only a log marked closed whose state block agrees with its pages is taken as stored; every
    // other case is rebuilt from the pages.
    if (openState == kLogClosed && LoadClosedState(s)) {
        s.writtenNr = s.st.lastNr;
        return {LogOpenStatus::Opened, {}};
    }
    RecoverLogState(s, size);
    s.writtenNr = s.st.lastNr;
    s.recovered = true;
    // A log closed properly said exactly which entries it held.
    if (openState == kLogClosed) s.lostEntries = EntriesLost(st, s);
    return {LogOpenStatus::Recovered, {}};
}

bool FlushLogFile(LogStore& s, const T_AllgPar& ap, const T_BetriebsPar& bp1,
                  const T_BetriebsPar& bp2) {
    // Without a file, success only when nothing was left unsaved.
    if (s.fd < 0) return !s.unsaved;
    // A damaged log only looked at keeps its header: rewritten, it would
    // say it was closed properly and hide what is lost.
    if (s.readOnly || (s.recovered && !s.changed)) {
        CloseFile(s.fd);
        s.markedOpen = false;
        return !s.unsaved;
    }
    bool ok = WriteWritePage(s);
    // Distance around the page ring. Example: pageCount 8, oldest 6, write 1 gives (1 − 6 + 8) % 8
    // + 1 = 4 (pages 6, 7, 0 and 1).
    s.st.pagesInUse = (s.st.writePage - s.st.oldestPage + s.st.pageCount) % s.st.pageCount + 1;
    uint8_t h[kPagesOfs];
    // Still marked open here; the closed mark follows as a separate, later write.
    BuildHeader(h, s.st, ap, bp1, bp2, kPagesOfs + kPageSize * s.st.pagesInUse, kLogOpen);
    ok = WriteAllAt(s.fd, h, sizeof h, 0) && SyncToDisk(s.fd) && ok;
    // Only a file whose every write arrived may say it was closed properly;
    // any other is recovered from its pages when it is opened again.
    if (ok && !s.writeFailed)
        ok = WriteAllAt(s.fd, &kLogClosed, sizeof kLogClosed, kHdrStateOfs) && SyncToDisk(s.fd);
    // writeFailed stays set, so later flushes of this store never mark it closed.
    if (!ok) s.writeFailed = true;
    CloseFile(s.fd);
    s.unsaved = false;
    s.markedOpen = false;
    return ok;
}

void CreateLog(Program& p) {
    // The reader reads this store, so it is closed around the change and reopened only if it was
    // open.
    const bool reader = ReaderIsOpen(p.reader);
    ReaderClose(p.reader);
    if (!CreateLogFile(p.log, p.av.dtlog, p.ap, p.com1.bp, p.com2.bp)) p.av.logerr = true;
    p.log.savedMs = p.host ? p.host->msCounter() : 0;
    if (reader) OpenLogReader(p, p.reader);
}

LogOpenStatus OpenLog(Program& p, const std::string& name, bool daily, LogAccess access) {
    LogStore& s = p.log;
    const bool reader = ReaderIsOpen(p.reader);
    ReaderClose(p.reader);
    if (s.fd >= 0) {
        // The current file gets a full flush only when it is to be saved; otherwise its descriptor
        // is just closed.
        if (p.av.logsave) FlushLog(p);
        else CloseFile(s.fd);
    }
    const std::string previous = p.av.dtlog;
    p.av.logerr = false;
    p.av.logsave = true;
    LogHeaderRecords header;
    LogOpenResult r = OpenLogFile(s, name, header, access);
    const bool viewing = access == LogAccess::Viewing;
    if (viewing && r.inUse) {
        // Another program records into it: shown, never written.
        access = LogAccess::ReadOnly;
        r = OpenLogFile(s, name, header, access);
        if (r.status == LogOpenStatus::Opened || r.status == LogOpenStatus::Recovered)
            Notice(p, FormatText(Txt(p.av.TxtList, kLogInUseText), {ShownName(name)}), NoticeSymbol::Information);
    }
    if (viewing && s.lostEntries > 0 && r.status == LogOpenStatus::Recovered)
        Notice(p, EntriesLostText(p, s.lostEntries, name), NoticeSymbol::Warning);
    const bool readOnly = access == LogAccess::ReadOnly;
    LogOpenStatus status = r.status;
    p.av.dtlog = name;
    if (status == LogOpenStatus::Refused) {
        Notice(p, Txt(p.av.TxtList, kLogUnreadableText) + "\n" + name, NoticeSymbol::Error);
        s.st = NewLogState(1);
        ClearWritePage(s);
        // The previous log is reopened with read-write access and no daily check.
        if (!previous.empty() && previous != name) OpenLog(p, previous, false);
    } else if (readOnly && status == LogOpenStatus::Missing) {
        // Nothing will be written to a log that is missing and opened read-only.
        p.av.logsave = false;
        s.st = NewLogState(1);
        ClearWritePage(s);
    } else if (!readOnly && (status == LogOpenStatus::Missing ||
                             (daily && OlderThanADay(p, s.st.lowTime)))) {
        CreateLog(p);
        status = LogOpenStatus::Created;
    } else {
        // Only a recovered log opened for writing is marked to be saved, so closing rewrites its
        // header. The stored parameters are taken only when their sizes and ranges pass the checks
        // in ApplyHeader.
        p.av.logsave = !readOnly && status == LogOpenStatus::Recovered;
        ApplyHeader(p, header);
    }
    // Done after the header may have replaced both filters.
    NormaliseFilter(p.ap.aflt);
    NormaliseFilter(p.ap.lflt);
    s.savedMs = p.host ? p.host->msCounter() : 0;
    if (reader) OpenLogReader(p, p.reader);
    return status;
}

std::string EntriesLostText(const Program& p, int64_t count, const std::string& file) {
    return FormatText(Txt(p.av.TxtList, kLogEntriesLostText), {count, ShownName(file)});
}

void FlushLog(Program& p) {
    if (!FlushLogFile(p.log, p.ap, p.com1.bp, p.com2.bp)) p.av.logerr = true;
}

void CloseLog(Program& p, const std::string& defaultLogName) {
    ReaderClose(p.reader);
    // Flushed when marked to be saved, when logopt is set, or when it is the default log;
    // otherwise only closed.
    if (p.av.logsave || p.av.logopt || p.av.dtlog == defaultLogName) FlushLog(p);
    else CloseFile(p.log.fd);
}

void DeleteLog(Program& p) {
    ReaderClose(p.reader);
    CreateLog(p);
    OnlineClear(p.log.online);
    OpenLogReader(p, p.reader);
    RequestRebuildAtEnd(p);
    // The counters are cleared only after the new empty log and the reader are in place.
    for (T_RiZaehler& c : p.zaehler) c = T_RiZaehler{};
}

bool AskDeleteLog(Program& p) {
    if (!p.host) return false;
    // The question shows the file name without its directory.
    const std::string file = std::filesystem::path(p.av.dtlog).filename().string();
    const std::string question = FormatText(Txt(p.av.TxtList, kLogClearQuestionText), {file});
    if (p.host->notice(question, NoticeSymbol::Warning, NoticeButtons::YesNo) != NoticeAnswer::Yes)
        return false;
    DeleteLog(p);
    return true;
}

bool SaveLogAs(Program& p, const std::string& target, const std::string& defaultLogName) {
    // Closing first flushes the log, so the copy takes the complete file.
    CloseLog(p, defaultLogName);
    bool ok = true;
    struct stat st {};
    // Copying is skipped when the target is the log itself or the log does not exist; both count
    // as success.
    if (target != p.av.dtlog && ::stat(p.av.dtlog.c_str(), &st) == 0)
        ok = CopyRegularFile(p.av.dtlog, target);
    OpenLog(p, p.av.dtlog, false);
    // The reader is opened even if it was closed before.
    OpenLogReader(p, p.reader);
    RequestRebuildAtEnd(p);
    if (!ok) Notice(p, Txt(p.av.TxtList, kLogWriteFailedText) + "\n" + target, NoticeSymbol::Error);
    return ok;
}

void RecoverFromLogError(Program& p, const std::string& defaultLogName) {
    Notice(p, Txt(p.av.TxtList, kLogWriteFailedText), NoticeSymbol::Error);
    // The entries the failed file did not take go first into the log that
    // takes over, so that across both files no telegram is lost.
    std::vector<T_Telegramm> handOn = TakeUnwrittenEntries(p.log);
    // The failed file's name is kept for the HandedOn record.
    const std::string failed = p.av.dtlog;
    CloseLog(p, defaultLogName);
    OnlineClear(p.log.online);
    p.av.dtlog = defaultLogName;
    p.av.logerr = false;
    OpenLog(p, defaultLogName, false);
    // Nothing is handed on when there are no entries or the default log could not be opened.
    if (handOn.empty() || p.log.fd < 0) return;
    // The old numbers are taken before storing. StoreEntry gets each entry by reference, so the
    // numbers read after the loop are those the entries hold once stored.
    HandedOn h{failed, static_cast<int64_t>(handOn.size()), handOn.front().nr, handOn.back().nr, 0, 0};
    for (T_Telegramm& te : handOn)
        if (!StoreEntry(p.log, te)) p.av.logerr = true;
    h.newFirstNr = handOn.front().nr;  // as numbered here
    h.newLastNr = handOn.back().nr;
    p.log.handedOn = h;
    // Marked to be saved so that the handed-on entries are flushed on close.
    p.av.logsave = true;
}

}  // namespace vt8
