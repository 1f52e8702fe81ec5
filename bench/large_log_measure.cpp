// The desktop program on a large log, as a user meets it (offscreen
// platform): opening the log to its first painted page, a find over the
// whole log, and printing the log to a PDF file. bench/large_log.sh runs it.
//   vantor8_large_log_measure open LOG       ms from the open command to the painted end of the log
//   vantor8_large_log_measure find LOG       three searches over the log: time, MB/s, longest step
//   vantor8_large_log_measure print LOG PDF  print to PDF: time, longest step, entries
// Each prints one line per figure; the longest step is the longest the main
// loop was held, which is what the user feels as the window not answering.
// VANTOR8_SLOW_STEPS=1 also names every step with more than 15 ms of cpu.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "core/app/log_commands.h"
#include "core/app/program.h"
#include "core/display/telegram_formatter.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "ui/app/desktop.h"
#include "ui/log/print_dialog.h"
#include "ui/mainwindow/find_bar.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/view_widget.h"

namespace {

using namespace vt8;

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// CPU time in ms of the process (both cores) or of the calling thread.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest pass of the main loop: as the user waited for it, and the
// main thread's own time in it (what it would be on a machine doing nothing
// else, as far as the main thread is concerned).
struct Steps {
    double longest = 0;
    double longestCpu = 0;
    std::vector<double> ms;  // every step's wall time
    void add(double wall, double cpu) {
        longest = std::max(longest, wall);
        longestCpu = std::max(longestCpu, cpu);
        ms.push_back(wall);
    }
    // The wall time that share (0..1) of the steps stay within.
    double within(double share) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<size_t>(share * static_cast<double>(ms.size() - 1))];
    }
};

// Runs the main loop until done() holds.
template <typename Done>
void RunUntil(Done done, Steps& steps) {
    while (!done()) {
        QElapsedTimer t;
        t.start();
        const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        QApplication::processEvents(QEventLoop::AllEvents);
        steps.add(Ms(t), CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu);
        if (std::getenv("VANTOR8_SLOW_STEPS") && CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu > 15)
            std::fprintf(stderr, "step of %.1f ms, %.1f ms of cpu\n", Ms(t), CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu);
    }
}

template <typename Done>
void RunUntil(Done done) {
    Steps ignored;
    RunUntil(done, ignored);
}

// The window opened on its own empty log in a folder of its own, the log
// view shown, format 3 with the time column.
class Measure {
public:
    explicit Measure(const std::string& folder) : folder_(folder) {
        ui::DesktopOptions o;
        o.progDir = std::string(VANTOR8_RUNTIME_DIR) + "/";
        o.appDataDir = folder + "/";
        o.configFile = folder + "/DemoVantor8.conf";
        o.lockDir = folder;
        desktop_ = std::make_unique<ui::Desktop>(o);
        desktop_->host().answer = [](const ui::ShownNotice& n) {
            std::fprintf(stderr, "notice: %s\n", n.text.c_str());
            return NoticeAnswer::Ok;
        };
        if (desktop_->start() != StartupResult::Running) std::exit(1);
        Program& p = program();
        p.einst.format = kFormatLogisch;
        p.einst.zeit = 1;
        desktop_->show();
        window().resize(1000, 700);
        RunUntil([n = 0]() mutable { return ++n > 20; });
    }
    ~Measure() {
        window().close();
        desktop_->finish();
    }
    Program& program() { return desktop_->program(); }
    ui::MainWindow& window() { return *desktop_->window(); }

    // Opens the log from the file menu and waits for the first page of its
    // end to be painted; gives the ms it took.
    double open(const std::string& log) {
        QElapsedTimer t;
        t.start();
        OpenLogCommand(program(), log);
        // The view of the new log: its heading and at least a few entries.
        RunUntil([&] { return window().area().lines.size() > 5 && program().av.dtlog == log; });
        window().view()->repaint();
        return Ms(t);
    }

private:
    std::string folder_;
    std::unique_ptr<ui::Desktop> desktop_;
};

int Open(Measure& m, const std::string& log) {
    const double ms = m.open(log);
    std::printf("open to first painted page: %.1f ms (%zu lines shown)\n", ms, m.window().area().lines.size());
    return 0;
}

// The heading line of the entry `back` entries before the last: a text that
// matches that entry only, since it carries the entry's number.
std::string HeadingNearTheEnd(Program& p, int back) {
    LogReader r;
    OpenLogReader(p, r);
    ReaderToLast(r);
    ReaderMove(r, -back);
    T_TeleAusgabe ta;
    PrepareTelOutput(p, ta, ReaderEntry(r), p.log.st.firstNr);
    p.ta.dtalt = 0;
    return NextTelLine(p, ta).text;
}

int Find(Measure& m, const std::string& log) {
    m.open(log);
    Program& p = m.program();
    ui::FindBar& bar = *m.window().findBar();
    const double mb = static_cast<double>(std::filesystem::file_size(log)) / 1e6;
    struct Search {
        const char* name;
        std::string text;
        bool regex;
    };
    const Search searches[] = {
        {"plain text, no match", "no such text", false},
        {"regular expression, no match", "E[12] +[0-9]+ +fault", true},
        {"plain text, match near the end", HeadingNearTheEnd(p, 1000), false},
    };
    for (const Search& s : searches) {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(m.window().view(), &home);
        m.window().view()->repaint();
        bar.open();
        bar.field()->setText(QString::fromStdString(s.text));
        bar.regexBox()->setChecked(s.regex);
        QElapsedTimer t;
        t.start();
        const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double thread0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        bar.find(false);
        Steps steps;
        steps.add(Ms(t), CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0);
        RunUntil([&] { return !bar.running(); }, steps);
        const double seconds = Ms(t) / 1000;
        const double cpu = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1000;
        const bool found = bar.search().state == SearchState::Found;
        std::printf("find, %-32s %7.2f s %7.1f MB/s  longest step %5.1f ms (cpu %5.1f)  steps: median %4.1f ms, "
                    "99 %% within %5.1f ms  cpu %6.2f s (%5.1f MB/s of cpu)  %s\n",
                    s.name, seconds, mb / seconds, steps.longest, steps.longestCpu, steps.within(0.5),
                    steps.within(0.99), cpu, mb / cpu, found ? "found" : "not found");
    }
    return 0;
}

int Print(Measure& m, const std::string& log, const std::string& pdf) {
    m.open(log);
    Program& p = m.program();
    const long long entries = LogEntryCount(p.log);
    ui::PrintDialog d(&m.window(), p);
    d.kinds[static_cast<int>(OutputKind::Printer)]->setChecked(true);
    d.printers->setCurrentIndex(d.printers->count() - 1);  // the PDF file
    d.file->setEditText(QString::fromStdString(pdf));
    d.show();
    QElapsedTimer t;
    t.start();
    const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double thread0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    d.accept();
    Steps steps;
    steps.add(Ms(t), CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0);
    RunUntil([&] { return !d.running(); }, steps);
    const double seconds = Ms(t) / 1000;
    const double cpu = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1000;
    std::printf("print to PDF, %lld entries: %.2f s  longest step %.1f ms (cpu %.1f)  steps: median %.1f ms, "
                "99 %% within %.1f ms  cpu %.2f s  %lld kB%s\n",
                entries, seconds, steps.longest, steps.longestCpu, steps.within(0.5), steps.within(0.99), cpu,
                static_cast<long long>(std::filesystem::exists(d.outputPath())
                                           ? std::filesystem::file_size(d.outputPath()) / 1000
                                           : 0),
                d.result() == ExportResult::Done ? "" : "  (not done)");
    return d.result() == ExportResult::Done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantor8_large_log_measure open|find LOG | print LOG PDF\n");
        return 2;
    }
    const std::string what = argv[1];
    const std::string log = std::filesystem::absolute(argv[2]).string();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "vantor8-measure-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    int code = 2;
    {
        Measure m(folder);
        if (what == "open") code = Open(m, log);
        else if (what == "find") code = Find(m, log);
        else if (what == "print" && argc > 3) code = Print(m, log, std::filesystem::absolute(argv[3]).string());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
