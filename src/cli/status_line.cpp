/*
 * Builds the status text from the per-direction counters and the log. On each call from the
 * caller's millisecond clock, update redraws it in place on stderr at most every 250 ms, and it
 * also prints it as a plain stdout line at a set interval. hide clears the in-place line so that
 * other output starts on an empty row.
 */
#include "cli/status_line.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace vt8::cli {

namespace {

constexpr uint32_t kRedrawMs = 250;

std::string Size(int64_t bytes) {
    char text[32];
    // Below 1 MiB the size is shown in whole kilobytes, rounded down, so 1000 bytes gives 0 KB.
    // 1536000 bytes gives 1.5 MB.
    if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes / 1024));
    else std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

size_t TerminalWidth() {
    winsize w{};
    // One column less than the terminal width, so that the text never fills the last column. 79
    // when the width cannot be read.
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 1 ? w.ws_col - 1 : 79;
}

}  // namespace

std::string StatusText(const Program& p) {
    static const char* const names[] = {"E1", "S1", "E2", "S2"};
    std::string text;
    for (int ek = 1; ek <= 4; ++ek) {
        const T_RiZaehler& c = p.zaehler[ek - 1];
        text += std::string(names[ek - 1]) + " " + std::to_string(c.anz) + "/" + std::to_string(c.fehl) + "  ";
    }
    struct stat st {};
    if (p.log.fd >= 0 && ::fstat(p.log.fd, &st) == 0) text += "log " + Size(st.st_size) + "  ";
    const T_LogState& s = p.log.st;
    if (s.pageCount > 0) {
        // Counts the pages from the oldest page to the write page, both included, wrapping round.
        // With 10 pages, oldest 8 and write 2: (2-8+10)%10+1 = 5 pages, which is 50%.
        const int32_t used = (s.writePage - s.oldestPage + s.pageCount) % s.pageCount + 1;
        text += "ring " + std::to_string(static_cast<int64_t>(used) * 100 / s.pageCount) + "%";
    }
    return text;
}

StatusLine::StatusLine(bool wanted, uint32_t plainEveryMs)
    : active_(wanted && ::isatty(STDERR_FILENO)), plainEveryMs_(::isatty(STDOUT_FILENO) ? 0 : plainEveryMs) {}

void StatusLine::update(const Program& p, uint32_t nowMs) {
    if (plainEveryMs_ > 0) {
        // The first call only starts the clock, so the first plain line comes one interval later.
        if (!plainStarted_) {
            plainStarted_ = true;
            plainLastMs_ = nowMs;
        } else if (nowMs - plainLastMs_ >= plainEveryMs_) {
            plainLastMs_ = nowMs;
            // A service's stdout is a socket: the line must not wait in a buffer.
            std::string text = StatusText(p);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            std::fprintf(stdout, "status: %s\n", text.c_str());
            std::fflush(stdout);
        }
    }
    if (!active_ || (shown_ && nowMs - lastMs_ < kRedrawMs)) return;
    std::string text = StatusText(p);
    if (text.size() > TerminalWidth()) text.resize(TerminalWidth());
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
    shown_ = true;
    lastMs_ = nowMs;
}

void StatusLine::hide() {
    if (!active_ || !shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace vt8::cli
