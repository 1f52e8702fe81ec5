// The desktop program's log view on a given log: the time from a key press
// in the view to the end of the repaint it causes, per navigation key, and
// the resident memory afterwards. bench/window_measure.sh runs it on a large
// ring log.
//   vantor8_window_measure LOG.lg8 [REPEATS]
//   vantor8_window_measure --quiet-definitions FILE.se8
// The second form writes send definitions for a quiet link: direct mode,
// channels 1 and 2 on ports 1 and 2, no emulation and nothing to send.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/demo_setup.h"
#include "core/app/language.h"
#include "core/app/send_commands.h"
#include "core/app/view_kind.h"
#include "ui/app/desktop.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/view_widget.h"

namespace {

using namespace vt8;

// A key press to send to the view: the name printed in the table, the Qt key code and the
// modifiers held with it.
struct Key {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
};

// The keys in the order they are measured; each is pressed repeats times before the next, so each
// key's presses start where the previous key left the view, and End and Home come last.
const Key kKeys[] = {
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
    {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
    {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
    {"Shift+Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier},
    {"Shift+Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
    // Looks for the line that begins with the field and a colon; strtol skips the blanks after the
    // colon and stops at " kB", so "VmRSS:    51200 kB" gives 51200. Returns -1 when the field or
    // the file is missing.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// The calling thread's own CPU time in ms; unlike the QElapsedTimer it does not grow while the
// thread waits.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int WriteQuietDefinitions(const std::string& file) {
    Program p;
    p.av.ProgDir = std::string(VANTOR8_RUNTIME_DIR) + "/";
    if (!LoadLanguage(p, 1)) return 1;
    SetUpDemo(p);
    for (T_ComVar* c : {&p.com1, &p.com2}) c->bp.fkt = 0;  // monitor only: no emulator
    return SaveSendDefinitions(p, file) ? 0 : 1;
}

// Pumps the event loop for about ms milliseconds, each round waiting at most 10 ms for events, so
// that the opening of the log and the first layout and paint are over before anything is timed.
void RunEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantor8_window_measure LOG.lg8 [REPEATS]\n");
        return 2;
    }
    // The option counts only with exactly one argument after it; any other first argument is taken
    // as the log.
    if (argc == 3 && std::string(argv[1]) == "--quiet-definitions") return WriteQuietDefinitions(argv[2]);
    // Made absolute because it is later compared with the path of the log the program opened.
    const std::string log = std::filesystem::absolute(argv[1]).string();
    // At least one press per key, so the median and maximum below never read an empty vector; a
    // count that is not a number gives 1.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    // Set before the QApplication is built, since that is when the platform is chosen; offscreen
    // runs without a display, unless the caller picked a platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // mkdtemp replaces the XXXXXX in place, so folder then names the new directory that holds the
    // settings, the application data and the lock.
    std::string folder = (std::filesystem::temp_directory_path() / "vantor8-measure-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    int code = 0;
    {
        ui::DesktopOptions o;
        o.words = {log};
        o.progDir = std::string(VANTOR8_RUNTIME_DIR) + "/";
        o.appDataDir = folder + "/";
        o.configFile = folder + "/DemoVantor8.conf";
        o.lockDir = folder;
        ui::Desktop desktop(o);
        // Every notice goes to stderr and is answered Ok, so no dialog waits for a user.
        desktop.host().answer = [](const ui::ShownNotice& n) {
            std::fprintf(stderr, "notice: %s\n", n.text.c_str());
            return NoticeAnswer::Ok;
        };
        if (desktop.start() != StartupResult::Running) return 1;
        desktop.show();
        ui::MainWindow& w = *desktop.window();
        w.resize(1000, 700);
        Program& p = desktop.program();
        if (p.einst.ausgonl) ShowLogView(p);
        RunEvents(500);
        if (p.av.dtlog != log) {
            std::fprintf(stderr, "the log %s was not opened\n", log.c_str());
            code = 1;
        }
        std::printf("log view of %s: %zu lines shown, resident %ld kB\n", log.c_str(), w.area().lines.size(),
                    StatusKb("VmRSS"));
        std::printf("%-22s %9s %9s %9s   (ms from the key press to the end of the repaint, %d presses;\n"
                    "%-22s %9s %9s %9s    cpu: the program's own time, without waits for the machine)\n",
                    "key", "median", "max", "cpu max", repeats, "", "", "", "");
        double worst = 0;
        double worstCpu = 0;
        for (const Key& k : kKeys) {
            std::vector<double> ms;
            double cpuMax = 0;
            // Each press is timed from just before the event is built until repaint() returns,
            // which paints at once; events queued meanwhile are handled after the timing by
            // processEvents.
            for (int i = 0; i < repeats; ++i) {
                QElapsedTimer t;
                t.start();
                const double cpu0 = ThreadCpuMs();
                QKeyEvent press(QEvent::KeyPress, k.key, k.mods);
                QApplication::sendEvent(w.view(), &press);
                w.view()->repaint();
                ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                cpuMax = std::max(cpuMax, ThreadCpuMs() - cpu0);
                QApplication::processEvents();
            }
            // Sorted so that the median is ms[size/2], the eleventh smallest of 20 presses, and
            // the maximum is the last.
            std::sort(ms.begin(), ms.end());
            worst = std::max(worst, ms.back());
            worstCpu = std::max(worstCpu, cpuMax);
            std::printf("%-22s %9.2f %9.2f %9.2f\n", k.name, ms[ms.size() / 2], ms.back(), cpuMax);
        }
        std::printf("slowest key: %.2f ms, %.2f ms of cpu (target 16 ms)\n", worst, worstCpu);
        std::printf("resident now %ld kB, peak %ld kB (target 61440 kB)\n", StatusKb("VmRSS"), StatusKb("VmHWM"));
        w.close();
        desktop.finish();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
