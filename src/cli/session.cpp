/*
 * Runs one online session of the engine without a window. Every file and port the options name is
 * checked, then the program is started, the command-line choices are applied, and it goes online.
 * The main loop then runs until a stop signal, the duration, a refused start or the guest ends it.
 * SessionOption fills SessionOptions word by word. RunSession polls the channels' port descriptors
 * and any guest descriptors, dispatches host messages, runs the tick every 55 ms and prints the
 * logged entries that pass the output filter. onLogged records which entry numbers went into which
 * log file, and at the end PrintSpan tells for each file what it holds, what a following log took
 * over and what is lost.
 */
#include "cli/session.h"

#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "cli/line_options.h"
#include "cli/options.h"
#include "cli/start_files.h"
#include "cli/status_line.h"
#include "cli/window_words.h"
#include "cli/stop_signal.h"
#include "core/app/close_sequence.h"
#include "core/app/host_dispatch.h"
#include "core/app/command_line.h"
#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/app/program_tick.h"
#include "core/app/send_commands.h"
#include "core/app/startup.h"
#include "core/display/element_texts.h"
#include "core/foundation/regular_file.h"
#include "core/foundation/settings_file.h"
#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "core/link/send_engine.h"
#include "core/log/filter.h"
#include "core/log/log_file.h"
#include "core/log/log_page.h"
#include "core/log/online_buffer.h"
#include "core/send/send_def_file.h"
#include "platform/available_ports.h"
#include "platform/config_store.h"
#include "platform/instance_lock.h"
#include "platform/locale_language.h"
#include "platform/paths.h"
#include "platform/port_map.h"
#include "platform/serial_port_io.h"

namespace vt8::cli {

namespace fs = std::filesystem;

const char* const kSessionOptionsHelp =
    "  --sete FILE          send definition file (.se8) with the general and channel\n"
    "                       parameters (default: the one the program used last)\n"
    "  --log FILE           record into this log file (.lg8; created when missing)\n"
    "  --filter FILE        output filter file: only entries passing it are shown\n"
    "  --format N           output format 2..8 (default: as last chosen in the program)\n"
    "  --time on|off        the time column\n"
    "  --json               one JSON object per entry instead of the formatted lines\n"
    "  --start-telegram N   start send telegram N (1..12) once online (repeatable)\n"
    "  --start-list N       start send list N (1..12) once online (repeatable)\n"
    "  --duration SECONDS   stop after this many seconds (default: until Ctrl+C)\n"
    "  --data-dir DIR       use DIR as the data directory and remember nothing\n"
    "  --daily on|off       one log per day of the month in the data directory\n"
    "                       (Vt8Log01.lg8 .. Vt8Log31.lg8), a new one at midnight\n"
    "  --status-interval SECONDS\n"
    "                       when stdout is no terminal (a service, a pipe): a status\n"
    "                       line there this often (record: 60; 0 = none)\n"
    "  --config FILE        take options from FILE: one 'name = value' a line (the\n"
    "                       long options without their dashes), '#' starts a comment\n";

namespace {

// The main window's timer period.
constexpr uint32_t kTickMs = 55;

// A data directory given on the command line: used as it is, never remembered.
class FixedDataDirectory : public SettingsStorage {
public:
    // ReadDataDirectory always returns the given directory, and WriteDataDirectory reports success
    // without storing anything, so the start-up cannot change the remembered directory; file
    // replacements still go to the ConfigStore.
    explicit FixedDataDirectory(std::string dir) : dir_(std::move(dir)), files_(platform::ConfigFilePath()) {}
    std::optional<std::string> ReadDataDirectory() override { return dir_; }
    bool WriteDataDirectory(const std::string&) override { return true; }
    bool ReplaceFile(const std::string& path, std::string_view bytes) override {
        return files_.ReplaceFile(path, bytes);
    }

private:
    std::string dir_;
    platform::ConfigStore files_;
};

bool HasExtensionText(const std::string& file, const char* ext) {
    // The extension is compared in lower case, so "DAY.LG8" passes; a name with no extension gives
    // "" and fails.
    std::string e = fs::path(file).extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}

std::string WithSlash(std::string dir) {
    // "/data" becomes "/data/"; an empty string stays empty.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The entries of one run that went into one log file, by number; and those
// of them the file could not take, which the log after it took over.
struct LogSpan {
    std::string file;
    int32_t firstNr = 0;
    int32_t lastNr = 0;
    HandedOn handedOn;
    std::string takenBy;  // the log that took them
};

// Numbers from..to; empty when to < from.
struct NumberRange {
    int64_t from = 0;
    int64_t to = -1;
    // Example: from 5 to 4 gives 0, never a negative size.
    int64_t size() const { return std::max<int64_t>(0, to - from + 1); }
};

// Which of a span's entries the file really holds: a log whose writes
// failed keeps only what reached it, and a ring may have dropped the oldest.
NumberRange EntriesHeld(const LogSpan& span) {
    // The file is opened read-only in a store of its own, separate from the program's handle.
    LogStore s;
    LogHeaderRecords header;
    const LogOpenStatus status = OpenLogFile(s, span.file, header, LogAccess::ReadOnly).status;
    if (status != LogOpenStatus::Opened && status != LogOpenStatus::Recovered) return {};
    // A lastNr of 0 together with an empty newest entry means the file holds no entries at all.
    if (s.st.lastNr == 0 && EntryLga(s.page, s.newest) == 0) return {};
    // The result is the overlap of the span with the file's numbers: a span of 100..200 in a file
    // holding 150..230 gives 150..200, which is 51 entries.
    return {std::max<int64_t>(span.firstNr, s.st.firstNr), std::min<int64_t>(span.lastNr, s.st.lastNr)};
}

// One line of the summary: what a file holds of the entries logged into it,
// what the log after it took over, and what is lost.
void PrintSpan(const char* command, const LogSpan& span) {
    const int64_t logged = int64_t{span.lastNr} - span.firstNr + 1;
    const NumberRange held = EntriesHeld(span);
    const HandedOn& h = span.handedOn;
    const NumberRange handed{std::max<int64_t>(h.firstNr, span.firstNr), std::min<int64_t>(h.lastNr, span.lastNr)};
    const NumberRange both{std::max(held.from, handed.from), std::min(held.to, handed.to)};
    // both removes the handed-on entries that the file holds anyway, so they are not counted
    // twice; with h.count at 0 the HandedOn numbers are ignored. Example: span 1..100, held 1..60,
    // handed 61..100 gives more 40 and lost 0.
    const int64_t more = h.count > 0 ? handed.size() - both.size() : 0;
    const int64_t lost = logged - held.size() - more;
    if (held.size() == logged) {
        std::printf("%s: %lld entries recorded in %s\n", command, static_cast<long long>(logged), span.file.c_str());
        return;
    }
    std::printf("%s: %lld of %lld entries recorded in %s", command, static_cast<long long>(held.size()),
                static_cast<long long>(logged), span.file.c_str());
    if (more > 0) std::printf(", %lld more in %s", static_cast<long long>(more), span.takenBy.c_str());
    // Since held never exceeds logged, a shortfall with nothing handed on is reported entirely as
    // lost.
    if (lost > 0 || more == 0) std::printf(", %lld lost", static_cast<long long>(lost));
    std::printf("\n");
}

// After the tick took the default log in place of one that could not be
// written: back online with the channels of this run. A second failure, or a
// default log that is the failed file itself, ends the run.
bool GoOnAfterLogFailure(const char* command, Program& p, const std::vector<std::string>& failed,
                         const T_AllgPar& ap, const T_BetriebsPar& bp1, const T_BetriebsPar& bp2) {
    // The run ends if this is the run's second failure, if the default log is the failed file
    // itself, or if the log that took over is not open or is failing too. Code 0 only prints the
    // message; the exit code comes from failedLogs later.
    const std::string& file = failed.back();
    if (failed.size() > 1 || p.av.dtlog == file || p.log.fd < 0 || p.av.logerr) {
        Fail(command, file + ": cannot be written; recording stops", 0);
        return false;
    }
    // These parameters were captured before the tick went offline, so putting them back keeps this
    // run's mode and ports when going online again.
    p.ap = ap;
    p.com1.bp = bp1;
    p.com2.bp = bp2;
    GoOnline(p);
    if (!p.einst.online || !(p.com1.se.open || p.com2.se.open)) {
        Fail(command, "cannot go online again after the log failed", 0);
        return false;
    }
    Fail(command, file + ": cannot be written; recording goes on in " + p.av.dtlog, 0);
    return true;
}

}  // namespace

// Returns true whenever the word is an option handled here, even if its value was bad; a bad value
// sets failed instead, so the caller can tell "not mine" from "mine but wrong". take always
// returns true. --port and the path options are checked before LineOption, and --format and the
// rest after it.
bool SessionOption(Options& o, SessionOptions& s, bool& failed) {
    std::string v;
    int32_t n = 0;
    auto take = [&](std::string& into) {
        if (!o.value(into)) failed = true;
        return true;
    };
    if (o.is("--sete")) return take(s.sendDefFile);
    if (o.is("--log")) return take(s.logFile);
    if (o.is("--filter")) return take(s.filterFile);
    if (o.is("--data-dir")) return take(s.dataDir);
    // --port may be repeated; each entry is checked later in RunSession, not here.
    if (o.is("--port")) {
        if (!o.value(v)) failed = true;
        else s.portEntries.push_back(v);
        return true;
    }
    if (LineOption(o, s, failed)) return true;
    if (o.is("--format")) {
        if (!o.number(2, 8, n)) failed = true;
        else s.output.format = n;
        return true;
    }
    if (o.is("--time")) {
        bool on = false;
        if (!o.onOff(on)) failed = true;
        else s.output.timeColumn = on ? 1 : 0;
        return true;
    }
    if (o.is("--json")) {
        s.output.json = true;
        return true;
    }
    if (o.is("--start-telegram") || o.is("--start-list")) {
        const bool list = o.is("--start-list");
        if (!o.number(1, kSendSlots, n)) failed = true;
        else (list ? s.startLists : s.startTelegrams).push_back(n);
        return true;
    }
    if (o.is("--duration")) {
        if (!o.number(0, 366 * 86400, n)) failed = true;
        else s.durationMs = n * 1000;
        return true;
    }
    if (o.is("--daily")) {
        if (!o.onOff(s.dailyLog)) failed = true;
        return true;
    }
    if (o.is("--status-interval")) {
        // 86400 seconds become 86,400,000 ms, which fits in an int32_t.
        if (!o.number(0, 86400, n)) failed = true;
        else s.statusEveryMs = n * 1000;
        return true;
    }
    return false;
}

// Returns the process exit code. The options are copied because devices named here are turned into
// port map entries and COM numbers.
int RunSession(const char* command, const SessionOptions& given, const std::function<bool(Program&)>& configure,
               LoopGuest* guest) {
    SessionOptions o = given;  // devices named here become port map entries
    // Everything named is checked before anything is opened or written.
    std::vector<std::string> words;
    // The file to save may not exist yet; only its extension and its folder are checked.
    if (!o.saveSendDefFile.empty()) {
        if (!HasExtensionText(o.saveSendDefFile, ".se8"))
            return Fail(command, o.saveSendDefFile + ": a send definition file ends in .se8", kExitUsage);
        const fs::path folder = fs::absolute(o.saveSendDefFile).parent_path();
        if (!fs::is_directory(folder)) return Fail(command, folder.string() + ": no such directory");
    }
    // An existing send definition file must be a regular file. It goes into words, which the
    // start-up receives as its command-line words.
    if (!o.sendDefFile.empty()) {
        if (!HasExtensionText(o.sendDefFile, ".se8"))
            return Fail(command, o.sendDefFile + ": a send definition file ends in .se8", kExitUsage);
        if (const std::string problem = RegularFileProblem(o.sendDefFile); !problem.empty())
            return Fail(command, o.sendDefFile + ": " + problem);
        words.push_back(o.sendDefFile);
    }
    // --daily and --log together are a usage error.
    if (o.dailyLog && !o.logFile.empty())
        return Fail(command, "--daily names the logs itself: choose it or --log", kExitUsage);
    bool newLog = false;
    if (!o.logFile.empty()) {
        if (!HasExtensionText(o.logFile, ".lg8"))
            return Fail(command, o.logFile + ": a log file ends in .lg8", kExitUsage);
        // The probe opens the log only to classify it: Refused ends the run, Missing marks a log
        // to be created after the start-up, and an existing log joins words. The probe store is
        // dropped at the end of this block.
        LogStore probe;
        LogHeaderRecords header;
        const LogOpenResult r = OpenLogFile(probe, o.logFile, header);
        if (r.status == LogOpenStatus::Refused) return Fail(command, o.logFile + ": " + r.reason);
        newLog = r.status == LogOpenStatus::Missing;
        if (!newLog) words.push_back(o.logFile);
    }
    // A filter file is loaded before anything is opened; its nonzero code is returned as is.
    T_Filter filter{};
    if (!o.filterFile.empty())
        if (const int code = LoadOutputFilter(command, o.filterFile, filter)) return code;
    platform::PortMap map;
    // A relative folder would be taken for the program's own folder by the start-up.
    if (!o.dataDir.empty()) o.dataDir = fs::absolute(o.dataDir).lexically_normal().string();
    // Without --data-dir, the program's own data directory is used.
    const std::string dataDir = o.dataDir.empty() ? platform::AppDataDirectory() : WithSlash(o.dataDir);
    if (!o.dataDir.empty() && !fs::is_directory(o.dataDir))
        return Fail(command, o.dataDir + ": no such directory");
    // The data directory's ports file, then VANTOR8_PORTS, then --port.
    auto loadMap = [&](const std::string& dir) {
        // The --port entries are applied last, so they override the ports file and the environment
        // variable. Only the problems from those two are returned; the entries were already
        // checked one by one below.
        std::vector<std::string> problems;
        map = platform::loadPortMap(dir, std::getenv(platform::kPortsEnvironmentVariable), problems);
        for (const std::string& e : o.portEntries) map.apply(e, ',', "--port");
        return problems;
    };
    // Each entry is tried alone in an empty map, and an entry without '=' is rejected even if
    // apply accepts it.
    for (const std::string& e : o.portEntries) {
        platform::PortMap check;
        const std::vector<std::string> problems = check.apply(e, ',', "--port");
        if (!problems.empty() || e.find('=') == std::string::npos)
            return Fail(command, "--port '" + e + "': expected N=DEVICE with N in 1..256", kExitUsage);
    }
    // The problems of this first load are dropped; the map is loaded again after the start-up,
    // when problems are printed as warnings.
    loadMap(dataDir);
    for (int ch = 0; ch < 2; ++ch) {
        if (o.device[ch].empty()) {
            // With positional devices, a channel that got none takes COM 0 instead of staying
            // unset (-1), so the loop below gives it a port choice of 0.
            if (o.positionalDevices && o.com[ch] < 0) o.com[ch] = 0;
            continue;
        }
        const std::string& device = o.device[ch];
        if (!fs::exists(device)) return Fail(command, device + ": no such device");
        if (!platform::portDeviceExists(device))
            return Fail(command, device + ": not a serial port (see 'vantor8-cli ports')");
        // PortNumberForDevice returns 0 when no number is free. The new "N=DEVICE" entry is kept
        // in portEntries, so the map reload after the start-up keeps it.
        const int n = PortNumberForDevice(map, device);
        if (n == 0) return Fail(command, device + ": every port number has a device already");
        if (o.device[1 - ch] == device) return Fail(command, device + ": one port cannot serve both channels", kExitUsage);
        o.portEntries.push_back(std::to_string(n) + "=" + device);
        map.apply(o.portEntries.back(), ',', "--port");
        o.com[ch] = n;
    }
    // A start that fails before going online leaves no file behind.
    StartFiles startFiles;
    startFiles.watchFolder(dataDir);
    if (newLog) startFiles.watchFile(o.logFile);

    // This is caught before the start-up, so a Ctrl+C during start is seen by StopRequested in the
    // loop.
    CatchStopSignals();
    std::unique_ptr<SettingsStorage> storage;
    if (o.dataDir.empty()) storage = std::make_unique<platform::ConfigStore>(platform::ConfigFilePath());
    else storage = std::make_unique<FixedDataDirectory>(dataDir);
    std::string lockProblem;
    // A problem finding the lock directory is only a warning (code 0), and the run goes on.
    const std::string lockDir = o.lockDir.empty() ? platform::LockDirectory(&lockProblem) : o.lockDir;
    if (!lockProblem.empty()) Fail(command, "warning: " + lockProblem, 0);
    platform::InstanceLock slot(lockDir);

    CliHost host;
    auto program = std::make_unique<Program>();
    Program& p = *program;
    // Both ports capture map by reference, so they see the later apply() and reload when they
    // resolve a number into a device.
    platform::SerialPortIo port1([&map](int n) { return map.device(n); });
    platform::SerialPortIo port2([&map](int n) { return map.device(n); });
    p.host = &host;
    p.com1.pCp = &port1;
    p.com2.pCp = &port2;
    p.window.loadElementTexts = [&p](const std::string& file) { return LoadElementTexts(p, file); };
    p.window.clearElementTexts = [&p] { ClearElementTexts(p.txt); };

    std::deque<T_Telegramm> waiting;
    std::vector<LogSpan> spans;
    // A new span starts with the first entry and whenever the log file changes; later entries only
    // move lastNr. Only entries passing the output filter are queued for printing.
    p.onLogged = [&](const T_Telegramm& te) {
        if (spans.empty() || spans.back().file != p.av.dtlog) spans.push_back({p.av.dtlog, te.nr, te.nr});
        spans.back().lastNr = te.nr;
        if (o.print && FilterPasses(p.ap.aflt, te, p.log.st.firstNr)) waiting.push_back(te);
        if (guest && guest->logged) guest->logged(te);
    };
    host.onMessage = [&p](HostMessage m, intptr_t w, intptr_t) {
        DispatchHostMessage(p, m, w, 0);
    };
    host.onTimer = [&p](uint32_t id, intptr_t tag) { OnSenderTimer(p, id, tag); };

    // The start-up's data directory is replaced with the one chosen here.
    StartupEnvironment env{platform::ThisProgramsFolders(), slot.slot(), platform::DefaultLanguage(), *storage,
                           words};
    env.folders.appDataDir = dataDir;
    switch (StartProgram(p, env)) {
        case StartupResult::NoCatalogue: return kExitNoCatalogue;
        case StartupResult::NoSlot: return Fail(command, "two copies of the program run already");
        case StartupResult::Running: break;
    }
    // Notices during start-up (a send definition file that cannot be read...)
    // mean the run would not be the one asked for.
    // An error notice already said what went wrong, in one line of its own.
    bool online = false;
    // errorNotices is read before CloseProgram. When a notice was already shown, the message is
    // not printed and the result is kExitFailure whatever code was given. Before going online,
    // undo removes the current log, the default log and send definition file, and a newly
    // requested log, if the start created them.
    auto giveUp = [&](const std::string& message, int code = kExitFailure) {
        const int shown = host.errorNotices;
        p.av.setelisav = false;
        CloseProgram(p);
        if (!online) startFiles.undo({p.av.dtlog, DefaultLogName(p), DefaultSendDefName(p), newLog ? o.logFile : ""});
        return shown > 0 ? kExitFailure : Fail(command, message, code);
    };
    UseCommandLineWords(host, p.av.TxtList);
    if (host.errorNotices > 0) return giveUp("start-up failed, see above");
    // Reloaded with the data directory the start-up settled on; problems are now printed as
    // warnings and the run goes on.
    for (const std::string& problem : loadMap(p.av.DataDir)) Fail(command, "warning: " + problem, 0);

    // The default log is closed and the online buffer cleared before the named new log is opened,
    // so no entries from the default log carry over.
    if (newLog) {
        CloseLog(p, DefaultLogName(p));
        OnlineClear(p.log.online);
        OpenProgramLog(p, fs::absolute(o.logFile).string(), false);
        if (p.log.fd < 0 || p.av.logerr) return giveUp(o.logFile + ": cannot be created");
    }
    // Any COM number, mode or line option counts as a line choice, and that keeps the log from
    // being replaced by the daily log.
    const bool lineChosen = o.com[0] >= 0 || o.com[1] >= 0 || o.mode.prot || o.mode.vka || o.line.baud ||
                            o.line.parity || o.line.dataBits || o.line.stopBits || o.line.function ||
                            o.line.stations || o.line.hd || o.line.stationByte;
    if (o.dailyLog) {
        // Today's log is opened before the choices below are made, so that
        // they, not its header, hold; the log the start-up made in place of
        // it is not kept.
        const std::string startLog = p.av.dtlog;
        p.einst.opt[kOptDailyLog] = true;
        p.av.logopt = false;
        // Nothing changes when the start-up's log is already today's; otherwise the start log is
        // undone only if this start created it.
        if (DefaultLogName(p) != startLog) {
            CloseLog(p, startLog);
            OnlineClear(p.log.online);
            OpenProgramLog(p, DefaultLogName(p), true);
            if (p.log.fd < 0 || p.av.logerr) return giveUp(p.av.dtlog + ": cannot be created");
            startFiles.undo({startLog});
        }
    } else if (!o.logFile.empty() || lineChosen) {
        // The log named here stays the log, also with the daily-log option;
        // the daily log's reopening would take its header's parameters over
        // those chosen here.
        p.av.logopt = true;
        p.einst.opt[kOptDailyLog] = false;
    }
    if (!o.filterFile.empty()) UseOutputFilter(p.ap.aflt, filter);
    ApplyOutputChoice(p, o.output);
    for (int ch = 0; ch < 2; ++ch)
        if (o.com[ch] >= 0) p.Channel(ch + 1)->bp.cnr = 0;  // set again below, so that ports may change places
    // The mode is applied before the lines; its errors are reported for channel 1.
    if (const ChoiceError e = ApplyModeChoice(p, o.mode); e != ChoiceError::None)
        return giveUp(ChoiceMessage(e, p, o, 1), kExitUsage);
    // Once some channel has a COM number above 0, line settings go only to channels with one.
    // Example: o.com {3, -1} gives channel 1 the baud rate and so on, while channel 2 gets an
    // empty choice.
    const bool named = o.com[0] > 0 || o.com[1] > 0;
    for (int ch = 0; ch < 2; ++ch) {
        LineChoice choice;
        if (o.com[ch] >= 0) choice.port = o.com[ch];
        if (!named || o.com[ch] > 0) {
            const LineChoice& line = o.line;
            choice.baud = line.baud;
            choice.parity = line.parity;
            choice.dataBits = line.dataBits;
            choice.stopBits = line.stopBits;
            choice.function = line.function;
            choice.stations = line.stations;
            choice.hd = line.hd;
            choice.stationByte = line.stationByte;
        }
        if (const ChoiceError e = ApplyLineChoice(p, *p.Channel(ch + 1), choice); e != ChoiceError::None)
            return giveUp(ChoiceMessage(e, p, o, ch + 1), kExitUsage);
    }
    // The caller's set-up runs after every choice here and before going online.
    if (configure && !configure(p)) return giveUp("the set-up failed");
    // Going online re-opens the daily log and takes its header's parameters:
    // saving it first puts the ones chosen here there.
    if (o.dailyLog) p.av.logsave = true;
    p.listenOnly = o.listenOnly;

    EnumeratePorts(p);
    GoOnline(p);
    // Going online counts only if at least one channel opened its port.
    if (!p.einst.online || !(p.com1.se.open || p.com2.se.open))
        return giveUp("cannot go online: no channel could open its port");
    online = true;
    // The file is saved after going online, so a write failure no longer undoes the start's files.
    if (!o.saveSendDefFile.empty()) {
        const SendFileResult saved = WriteSendDefFile(p, fs::absolute(o.saveSendDefFile).string());
        if (!saved.ok) return giveUp(o.saveSendDefFile + ": cannot be written");
    }
    bool refused = false;
    // Any refusal keeps the loop from running and makes the run fail at the end.
    for (int n : o.startTelegrams) refused |= !StartSendTelegram(p, n);
    for (int n : o.startLists) refused |= !StartSendList(p, n);

    EntryPrinter printer(p, o.output, stdout);
    StatusLine status(o.statusLine, o.statusEveryMs);
    bool outputFailed = false;
    auto printWaiting = [&] {
        // Printing stops at the first stdout error; the remaining entries are dropped and the loop
        // breaks.
        for (; !waiting.empty() && !outputFailed; waiting.pop_front()) {
            printer.print(waiting.front(), p.log.st.firstNr);
            outputFailed = std::ferror(stdout) != 0;
        }
        waiting.clear();
        return !outputFailed;
    };
    std::vector<std::string> failedLogs;
    // All timing uses unsigned differences of msCounter, so elapsed times stay right when the
    // counter wraps.
    uint32_t nextTick = host.msCounter() + kTickMs;
    const uint32_t started = host.msCounter();
    while (!StopRequested() && !refused && !(guest && guest->done && guest->done())) {
        const uint32_t now = host.msCounter();
        if (o.durationMs >= 0 && now - started >= static_cast<uint32_t>(o.durationMs)) break;
        std::vector<pollfd> fds;
        T_ComVar* channels[2] = {nullptr, nullptr};
        // The own descriptors come first, and channels[i] maps each of them back to its channel;
        // guest descriptors follow from index own on.
        for (T_ComVar* c : {&p.com1, &p.com2}) {
            if (!c->pCp->isOpen() || c->pCp->fd() < 0) continue;
            channels[fds.size()] = c;
            fds.push_back({c->pCp->fd(), POLLIN, 0});
        }
        const size_t own = fds.size();
        if (guest && guest->addFds) guest->addFds(fds);
        // The wait is the time to the next tick, at least 0, then capped by the next host timer,
        // the guest's due time and the rest of the duration. Example: tick in 30 ms, timer in 10,
        // guest in 5 gives a 5 ms wait.
        int wait = static_cast<int>(std::max<int32_t>(0, static_cast<int32_t>(nextTick - now)));
        wait = static_cast<int>(host.msUntilNextTimer(static_cast<uint32_t>(wait)));
        if (guest && guest->msUntilDue) {
            const int due = guest->msUntilDue();
            if (due >= 0) wait = std::min(wait, due);
        }
        if (o.durationMs >= 0)
            wait = std::min<int>(wait, static_cast<int>(o.durationMs - (now - started)));
        if (::poll(fds.data(), fds.size(), wait) > 0) {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                if (i < own) OnReceivedData(p, *channels[i]);
                else if (guest && guest->ready) guest->ready(fds[i]);
            }
        }
        // The guest pump and the host messages run on every pass, also after a poll that timed
        // out.
        if (guest && guest->pump) guest->pump();
        host.processMessages();
        // The signed difference keeps the tick comparison right across a wrap of the counter.
        if (static_cast<int32_t>(host.msCounter() - nextTick) >= 0) {
            // The tick answers a failed log write by going offline into the
            // default log; the channels and parameters of this run stay.
            const bool logFailing = p.av.logerr && p.einst.online;
            const T_AllgPar ap = p.ap;
            const T_BetriebsPar bp1 = p.com1.bp, bp2 = p.com2.bp;
            const std::string failingLog = p.av.dtlog;
            ProgramTick(p);
            // A failure is seen only as a log that was failing before the tick while the tick went
            // offline.
            if (logFailing && !p.einst.online) {
                failedLogs.push_back(failingLog);
                // The entries the failed log did not take went first into the
                // log that took over: they count for the failed log's span
                // and are held in the new one.
                const HandedOn& h = p.log.handedOn;
                if (h.count > 0) {
                    // The handed-on numbers go to the failing log's span only if it is the latest
                    // span. The taking log gets a span with its own new numbers, and later entries
                    // in it extend that span.
                    if (!spans.empty() && spans.back().file == failingLog) {
                        spans.back().handedOn = h;
                        spans.back().takenBy = p.av.dtlog;
                    }
                    spans.push_back({p.av.dtlog, h.newFirstNr, h.newLastNr, {}, {}});
                }
                if (!GoOnAfterLogFailure(command, p, failedLogs, ap, bp1, bp2)) break;
            }
            // Adding the period keeps a steady rhythm instead of drifting with the loop's delays.
            nextTick += kTickMs;
            // After a stall (a suspended machine) the tick starts afresh rather than racing.
            if (static_cast<int32_t>(host.msCounter() - nextTick) > 1000) nextTick = host.msCounter() + kTickMs;
        }
        // The status line is hidden before entries are printed so the two don't mix on the
        // terminal.
        if (!waiting.empty()) status.hide();
        if (!printWaiting()) break;
        status.update(p, host.msCounter());
    }
    status.hide();

    p.av.setelisav = false;  // the command line never saves send definitions
    CloseProgram(p);
    printWaiting();  // the ports' closing entries
    // A log that failed at closing is added unless it is already the last one recorded.
    if (p.av.logerr && (failedLogs.empty() || failedLogs.back() != p.av.dtlog)) failedLogs.push_back(p.av.dtlog);
    if (o.summary) {
        for (const LogSpan& span : spans) PrintSpan(command, span);
        if (spans.empty()) std::printf("%s: 0 entries recorded in %s\n", command, p.av.dtlog.c_str());
        // Counters 1..4 are printed in the order E1, S1, E2, S2.
        static const char* const names[] = {"E1", "S1", "E2", "S2"};
        for (int ek = 1; ek <= 4; ++ek)
            std::printf("  %s: %d telegrams, %d errors\n", names[ek - 1], p.Counter(ek)->anz, p.Counter(ek)->fehl);
        std::fflush(stdout);
    }
    // Order of the exit code: failed logs first, then a refused start, then an output failure.
    for (const std::string& file : failedLogs)
        Fail(command, file + ": the log could not be written completely", 0);
    if (!failedLogs.empty()) return kExitFailure;
    if (refused) return Fail(command, "a send definition could not be started");
    if (outputFailed) return OutputFailed(command);
    return kExitOk;
}

}  // namespace vt8::cli
