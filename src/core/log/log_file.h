#pragma once
// Creating, opening, flushing and closing the log file.
//
// A file is never destroyed because it does not look right: a file that is
// not a log is refused and left as it is, and a log that was not closed
// properly (the program or the machine stopped) is recovered from its pages.
#include <string>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/log/log_store.h"

namespace vt8 {

// Catalogue texts of the log's notices.
inline constexpr int kLogWriteFailedText = 1202;  // the program goes offline, the default log goes on
inline constexpr int kLogUnreadableText = 1203;
inline constexpr int kLogClearQuestionText = 1205;  // %s: the file
inline constexpr int kLogEntriesLostText = 1560;    // %d entries, %s the file
inline constexpr int kLogInUseText = 1561;          // %s: the file

struct Program;

enum class LogOpenStatus {
    Opened,     // a log closed properly
    Recovered,  // a log not closed properly; its entries were found again
    Missing,    // no file, or an empty one (OpenLogFile only: OpenLog creates it)
    Created,    // a new log was created
    Refused,    // not a log, or not usable; the file is untouched
};

struct LogOpenResult {
    LogOpenStatus status = LogOpenStatus::Refused;
    std::string reason;  // why a file was refused
    bool inUse = false;  // refused because another program writes into it
};

// How a log file is opened. A log opened only to be read (an export, a
// look at a log on a read-only medium) is never written to, not even to
// mark it open or closed. A log the user opens to look at is opened to be
// written, or only to be read while another program writes into it; the
// user is told that, and how many entries a damaged log has lost.
enum class LogAccess { ReadWrite, ReadOnly, Viewing };

// The records stored in a log file's header.
struct LogHeaderRecords {
    T_AllgPar ap{};
    T_BetriebsPar bp[2]{};
};

// Whether general parameters stored in a log header are taken: they are of
// this version and within the ranges that size the log and choose the
// protocol.
bool StoredParametersUsable(const T_AllgPar& ap);

// --- The file of one store (the program's log, or a second log being written).

// Creates an empty log at name: header and state block go into a new file
// that replaces the old one only once complete. The store holds the new,
// empty state even when the file could not be made (then fd is -1).
bool CreateLogFile(LogStore& s, const std::string& name, const T_AllgPar& ap,
                   const T_BetriebsPar& bp1, const T_BetriebsPar& bp2);

// Opens an existing log into the store; a missing or empty file gives Missing
// and is not created here.
LogOpenResult OpenLogFile(LogStore& s, const std::string& name, LogHeaderRecords& header,
                          LogAccess access = LogAccess::ReadWrite);

// Writes the write page, the header and the state block, marks the file
// closed when every write since opening succeeded, and closes it. A store
// opened read-only is only closed.
bool FlushLogFile(LogStore& s, const T_AllgPar& ap, const T_BetriebsPar& bp1,
                  const T_BetriebsPar& bp2);

// Rebuilds the state of a log that was not closed properly from its pages:
// the newest page becomes the write page, and the pages before it whose
// numbers join on become the log. fileSize bounds the pages looked at.
void RecoverLogState(LogStore& s, int64_t fileSize);

// --- The program's log.

// Creates a new empty log in dtlog. A failure sets logerr.
void CreateLog(Program& p);

// Opens the log file name (creating it when missing) and makes it dtlog.
// With the daily flag a log whose lower time stamp lies more than a day from
// today is created anew. The stored general and channel parameters replace
// the current ones; the caller then re-initialises the channels. A refused
// file is reported with catalogue text 1203 and the file name, and the
// previous log (when there was another) is opened again. Read-only, a
// missing file stays Missing and is not created.
LogOpenStatus OpenLog(Program& p, const std::string& name, bool daily,
                      LogAccess access = LogAccess::ReadWrite);

// Writes the write page and the header and closes the file. A failure sets logerr.
void FlushLog(Program& p);

// Catalogue text 1560: count entries of the log file cannot be read.
std::string EntriesLostText(const Program& p, int64_t count, const std::string& file);

// Closes the reader, then writes and closes the log, or only closes it when
// it was loaded from elsewhere and not changed.
void CloseLog(Program& p, const std::string& defaultLogName);

// Re-creates the current log empty, empties the online buffer, reopens the
// reader, asks for a view rebuild at the end and clears the counters.
void DeleteLog(Program& p);

// aLogDel: asks with catalogue text 1205 and deletes on Yes.
bool AskDeleteLog(Program& p);

// Closes the log, copies it to target (which is replaced only by a complete
// copy), opens it again with the reader at its end. False (with catalogue
// text 1202) when the copy failed.
bool SaveLogAs(Program& p, const std::string& target, const std::string& defaultLogName);

// After a failed write (logerr): shows catalogue text 1202, closes the log,
// empties the online buffer and continues in the default log, which is
// opened (not wiped) so that entries recorded there are kept.
void RecoverFromLogError(Program& p, const std::string& defaultLogName);

}  // namespace vt8
