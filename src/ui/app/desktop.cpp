/*
 * Builds and runs the desktop program. RunDesktop parses the command line and answers help,
 * version and help-section requests without building a Desktop; otherwise it builds one, starts
 * it, shows its window, runs the Qt loop and then finishes. Desktop owns the program state, two
 * serial port adapters whose numbers resolve through its current port map, the settings storage
 * and the instance slot; show needs a start that returned Running, since only then is the window
 * made. For the demo, it first makes a temporary folder and a virtual cable and points data, lock
 * folder and ports 1 and 2 at them.
 */
#include "ui/app/desktop.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/app/demo_setup.h"
#include "core/app/online_state.h"
#include "core/app/send_commands.h"
#include "core/app/startup.h"
#include "core/link/channel.h"
#include "ui/app/demo_cable.h"
#include "ui/app/window_commands.h"
#include "ui/help/help_command.h"
#include "core/version.h"
#include "platform/locale_language.h"
#include "platform/paths.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::ui {

namespace {

constexpr int kExitNoCatalogue = 99;

// Or("", "/x") gives "/x"; a non-empty given value wins.
std::string Or(const std::string& given, const std::string& fallback) { return given.empty() ? fallback : given; }

constexpr int kExitUsage = 2;

// What --help-section asks for; context 0 when it is not given.
struct HelpSectionRequest {
    int context = 0;
    int language = -1;  // the user's locale
    bool quit = false;
    bool languageGiven = false;
};

int UsageError(const char* message) {
    // The message goes to stderr, and the caller returns exit code 2.
    std::fprintf(stderr, "vantor8: %s (see vantor8 --help)\n", message);
    return kExitUsage;
}

// Measurements outside the program ask for these.
constexpr const char* kDemoBaudVariable = "VANTOR8_DEMO_BAUD";
constexpr const char* kFirstPaintVariable = "VANTOR8_FIRST_PAINT";

// The demo's bit rate from the environment: a rate the channels offer, else 0.
int32_t DemoBaudFromEnvironment() {
    const char* v = std::getenv(kDemoBaudVariable);
    if (!v) return 0;
    // The end of the number is not checked, so "9600baud" gives 9600, while "fast" gives 0.
    const long baud = std::strtol(v, nullptr, 10);
    // Only an exact match of an offered rate counts: 14400 gives 0.
    for (long offered : {1200L, 2400L, 4800L, 9600L, 19200L, 38400L, 57600L, 115200L})
        if (baud == offered) return static_cast<int32_t>(baud);
    return 0;
}

// Writes the milliseconds from the start of main to the first paint of the
// window's view to stderr, once, with the wall clock for a caller that
// counts from the start of the process.
class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(const QElapsedTimer& sinceMain) : since_(sinceMain) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // done_ limits the report to the first paint; later paints pass through untouched.
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After this paint has ended, so that its own cost counts.
            QMetaObject::invokeMethod(this, [this] {
                std::fprintf(stderr, "vantor8: first paint after %lld ms (epoch ms %lld)\n",
                             static_cast<long long>(since_.elapsed()),
                             static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stderr);
            }, Qt::QueuedConnection);
        }
        // The event is never consumed, only observed.
        return QObject::eventFilter(o, e);
    }

private:
    // Refers to sinceMain in RunDesktop, which is declared before firstPaint and so outlives it.
    const QElapsedTimer& since_;
    bool done_ = false;
};

}  // namespace

Desktop::Desktop(DesktopOptions options)
    : options_(std::move(options)),
      program_(std::make_unique<Program>()),
      port1_([this](int n) { return ports_.device(n); }),
      port2_([this](int n) { return ports_.device(n); }),
      storage_(Or(options_.configFile, platform::ConfigFilePath())),
      slot_(Or(options_.lockDir, platform::LockDirectory())) {
    Program& p = *program_;
    p.host = &host_;
    // The channels reach their serial ports through these pointers to the Desktop's own adapters.
    p.com1.pCp = &port1_;
    p.com2.pCp = &port2_;
}

Desktop::~Desktop() {
    // The window goes first, then the program's window hooks are reset to empty ones.
    window_.reset();
    program_->window = WindowHooks{};
    if (!demoFolder_.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing in the destructor.
        std::filesystem::remove_all(demoFolder_, ec);
    }
}

// The demo keeps everything in a folder of its own: nothing of the user's
// settings, logs or send definitions is read or changed.
bool Desktop::prepareDemo() {
    std::string folder = (std::filesystem::temp_directory_path() / "vantor8-demo-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so folder then names the
    // created folder.
    if (!::mkdtemp(folder.data())) return false;
    // Recorded before the cable is made, so the destructor removes the folder even if the cable
    // fails.
    demoFolder_ = folder;
    demoCable_ = std::make_unique<DemoCable>();
    std::string error;
    if (!demoCable_->open(error)) return false;
    options_.appDataDir = folder + "/";
    options_.configFile = folder + "/DemoVantor8.conf";
    options_.lockDir = folder;
    // Entries such as "1=<path of end 0>" are applied by loadPorts on top of the map, so channels
    // 1 and 2 talk through the cable.
    options_.portEntries = {"1=" + demoCable_->path(0), "2=" + demoCable_->path(1)};
    return true;
}

void Desktop::startDemo() {
    Program& p = *program_;
    SetUpDemo(p);
    if (const int32_t baud = DemoBaudFromEnvironment())
        for (T_ComVar* c : {&p.com1, &p.com2}) c->bp.baud = baud;
    EnumeratePorts(p);
    GoOnline(p);
    for (int n : kDemoStartTelegrams) StartSendTelegram(p, n);
    StartSendList(p, kDemoStartList);
}

StartupResult Desktop::start() {
    Program& p = *program_;
    // The demoFolder_ check means the demo is prepared only once, even if start runs again.
    if (options_.demo && demoFolder_.empty() && !prepareDemo()) {
        std::fprintf(stderr, "vantor8: the demo's virtual cable could not be made\n");
        // RunDesktop maps NoSlot to exit code 0 without a window.
        return StartupResult::NoSlot;
    }
    SystemFolders folders = platform::ThisProgramsFolders();
    // Folders given on the command line replace the program's own; for the demo, appDataDir is the
    // temporary folder.
    if (!options_.progDir.empty()) folders.progDir = options_.progDir;
    if (!options_.appDataDir.empty()) folders.appDataDir = options_.appDataDir;
    // The port map of the data directory; start-up may find another one in
    // the settings, whose map then takes over.
    loadPorts(Or(options_.appDataDir, platform::AppDataDirectory()));
    StartupEnvironment env{folders, slot_.slot(), platform::DefaultLanguage(), storage_, options_.words};
    // The window exists before start-up so that the engine's view state and
    // texts reach it; it is shown only when start-up ends running.
    const StartupResult r = StartProgram(p, env);
    // NoCatalogue and NoSlot return here, before any window is made.
    if (r != StartupResult::Running) return r;
    // loadPorts reapplies portEntries on every load, so the demo's entries survive the switch to
    // the settings' data directory.
    loadPorts(p.av.DataDir);
    window_ = std::make_unique<MainWindow>(p, host_);
    ConnectCommands(*window_, p, storage_);
    if (options_.demo) {
        startDemo();
        // Runs after the demo has set up the program state.
        window_->applyProtocolMode();
    }
    return r;
}

void Desktop::show() {
    // The placement is applied before the window is shown, and the window's own start comes after.
    window_->applyPlacement();
    window_->show();
    window_->start();
}

void Desktop::loadPorts(const std::string& dataDir) {
    std::vector<std::string> problems;
    // The map comes from the data directory and the ports environment variable.
    ports_ = platform::loadPortMap(dataDir, std::getenv(platform::kPortsEnvironmentVariable), problems);
    // Each entry is applied on top of the loaded map with ',' as the separator, so command-line
    // and demo entries override it.
    for (const std::string& e : options_.portEntries) ports_.apply(e, ',', "port");
}

bool Desktop::finish() { return FinishProgram(*program_, storage_); }

int RunDesktop(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    // --help and --version are answered without a display.
    bool textOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Every argument is scanned first, so --help or --version anywhere avoids making a
        // QApplication and works without a display. The parse below still runs in order, so
        // "--language fr --help" ends with exit code 2.
        textOnly = textOnly || word == "--help" || word == "-h" || word == "--version";
    }
    std::optional<QApplication> app;
    if (!textOnly) {
        app.emplace(argc, argv);
        QApplication::setApplicationName("vantor8");
        QApplication::setApplicationVersion(kVersion);
    }
    DesktopOptions options;
    HelpSectionRequest help;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help-section") {
            if (++i >= argc) return UsageError("--help-section needs a help context number");
            const std::string number = argv[i];
            char* end = nullptr;
            // "110" is accepted; "11a" fails the end check; "", "0" and "100000" are out of range.
            const long context = std::strtol(number.c_str(), &end, 10);
            if (number.empty() || *end != '\0' || context <= 0 || context > 99999)
                return UsageError("the help context must be a number from 1 to 99999");
            help.context = static_cast<int>(context);
            continue;
        }
        if (word == "--language") {
            // A missing value becomes "" and fails the check below.
            const std::string name = ++i < argc ? argv[i] : "";
            if (name != "ger" && name != "usa") return UsageError("--language takes ger or usa");
            // ger gives 0 and usa gives 1; without --language the value stays -1, the user's
            // locale.
            help.language = name == "ger" ? 0 : 1;
            help.languageGiven = true;
            continue;
        }
        if (word == "--quit") {
            help.quit = true;
            continue;
        }
        if (word == "--version") {
            std::printf("vantor8 %s\n", kVersion);
            return 0;
        }
        if (word == "--demo") {
            options.demo = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            std::printf(
                "Usage: vantor8 [FILE.lg8] [FILE.se8] [FILE.txt] [online|offline] [-test] [-t2]\n"
                "\n"
                "The desktop program for commissioning and testing 8-FW telecontrol links.\n"
                "Files named are opened as log, send definitions or element texts by their\n"
                "extension; the words for online and offline (in the program's language) set\n"
                "the state at start.\n"
                "\n"
                "  --demo      a live link without hardware: a virtual cable between channel 1\n"
                "              and channel 2, files in a temporary folder\n"
                "  --help-section CONTEXT [--language ger|usa] [--quit]\n"
                "              only the help window, at the section of a help context (110 the\n"
                "              contents, 140 the main window); no settings are read or written.\n"
                "              With --quit it prints the section's heading and exits: 0 when\n"
                "              the section is there, 1 when the help file or the section is\n"
                "              missing\n"
                "  --version   show the version\n"
                "  -h, --help  show this help\n");
            return 0;
        }
        // Every other word, unknown options included, goes to start-up, which reads it as a file
        // or an online/offline word.
        options.words.push_back(word);
    }
    // A help section takes precedence over --demo and the other words; no Desktop is made, so no
    // settings are touched.
    if (help.context != 0) return RunHelpSection(help.context, help.language, help.quit);
    if (help.quit || help.languageGiven) return UsageError("--language and --quit go with --help-section");
    Desktop desktop(options);
    switch (desktop.start()) {
        case StartupResult::NoCatalogue:
            // The waiting notices are shown before the program exits with kExitNoCatalogue.
            desktop.host().showWaitingNotices();
            return kExitNoCatalogue;
        // NoSlot, including a demo cable that could not be made, exits with 0.
        case StartupResult::NoSlot: return 0;
        case StartupResult::Running: break;
    }
    FirstPaintReport firstPaint(sinceMain);
    // Installed only when the variable is set, and on the view of the window that start created.
    if (std::getenv(kFirstPaintVariable)) desktop.window()->view()->installEventFilter(&firstPaint);
    desktop.show();
    const int code = QApplication::exec();
    // finish's result is not used; the exit code is the Qt loop's.
    desktop.finish();
    return code;
}

}  // namespace vt8::ui
