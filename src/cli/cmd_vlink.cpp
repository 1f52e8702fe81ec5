// `vlink`: a virtual null-modem cable between two pseudo-terminals, for two
// channels or two programs without hardware.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/stop_signal.h"
#include "platform/virtual_cable.h"
#include "platform/system_clock.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli vlink [OPTIONS]\n"
                 "\n"
                 "Joins two pseudo-terminals like a null-modem cable and prints their\n"
                 "device paths (\"end1: PATH\", \"end2: PATH\"); what is written to one is read\n"
                 "from the other, until stopped (Ctrl+C, SIGTERM or --duration).\n"
                 "\n"
                 "Options:\n"
                 "  --link1 PATH, --link2 PATH  also make PATH a symbolic link to end 1 / 2\n"
                 "                        (an existing symbolic link is replaced, any other file refused)\n"
                 "  --baud N              pace the bytes at N bit/s, 10 bits per byte\n"
                 "  --drop-every N        lose every N-th byte of each direction\n"
                 "  --flip-every N        flip the lowest bit of every N-th byte of each direction\n"
                 "  --duration SECONDS    stop after this many seconds\n"
                 "  -h, --help            show this help\n");
}

// A symbolic link to the device, made under a temporary name and renamed into
// place, so that PATH never names anything half made.
bool MakeLink(const std::string& target, const std::string& path, std::string& error) {
    // lstat examines a symbolic link itself rather than what it points to. A path that does not
    // exist makes lstat fail and is allowed; a regular file or folder there is refused.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = path + ": exists and is not a symbolic link; not replaced";
        return false;
    }
    // The temporary name adds the process id: for path "/tmp/a" and pid 4242 it is
    // "/tmp/a.vlink-4242". A leftover with that name is removed first, so that symlink does not
    // fail because the name already exists.
    const std::string temp = path + ".vlink-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    // rename replaces an old link at path in one step. If either call fails, errno gives the
    // reason and the temporary link is removed.
    if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Removes the link when it still points to our device.
void RemoveLink(const std::string& target, const std::string& path) {
    char buf[512];
    // readlink does not add a terminating zero, so only the n bytes it returns are compared. The
    // link is removed only while it still points to this cable's end; a link someone else has put
    // there stays.
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, static_cast<size_t>(n)) == target) ::unlink(path.c_str());
}

}  // namespace

int RunVlink(const Args& args) {
    platform::CableOptions cable;
    std::string links[2];
    // -1 means no --duration was given, so the loop runs until a signal arrives.
    int32_t seconds = -1;
    Options o("vlink", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        bool ok = true;
        if (o.is("--link1")) ok = o.value(links[0]);
        else if (o.is("--link2")) ok = o.value(links[1]);
        else if (o.is("--baud")) ok = o.number(50, 4000000, cable.baud);
        else if (o.is("--drop-every")) ok = o.number(1, INT32_MAX, cable.dropEvery);
        else if (o.is("--flip-every")) ok = o.number(1, INT32_MAX, cable.flipEvery);
        else if (o.is("--duration")) ok = o.number(0, 366 * 86400, seconds);
        else return o.unknown();
        // status() is the exit code after the parser has printed its message about the value.
        if (!ok) return o.status();
    }
    // Two empty paths are allowed; the paths clash only when both are set and the same.
    if (!links[0].empty() && links[0] == links[1]) return Fail("vlink", "--link1 and --link2 name the same path", kExitUsage);

    platform::VirtualCable v(cable);
    std::string error;
    if (!v.open(error)) return Fail("vlink", error);
    int made = 0;
    // After the loop, made is the index of the first link that failed, or 2 when every given link
    // was made. Empty entries are skipped but still counted.
    for (; made < 2; ++made)
        if (!links[made].empty() && !MakeLink(v.path(made), links[made], error)) break;
    // Links made before the failed one are removed again; MakeLink has already removed its own
    // temporary link.
    if (made < 2) {
        for (int i = 0; i < made; ++i)
            if (!links[i].empty()) RemoveLink(v.path(i), links[i]);
        return Fail("vlink", error);
    }
    CatchStopSignals();
    // The paths go out and are flushed at once, because stdout is fully buffered when it is a pipe
    // and a script waiting for them would otherwise wait.
    std::printf("end1: %s\nend2: %s\n", v.path(0).c_str(), v.path(1).c_str());
    std::fflush(stdout);

    platform::SystemClock clock;
    const uint32_t started = clock.msCounter();
    while (!StopRequested()) {
        // Unsigned subtraction keeps elapsed right even when the millisecond counter wraps past
        // its maximum.
        const uint32_t elapsed = clock.msCounter() - started;
        // --duration 0 ends the loop at its first check, before any byte is passed.
        if (seconds >= 0 && elapsed >= static_cast<uint32_t>(seconds) * 1000) break;
        std::vector<pollfd> fds;
        v.addFds(fds);
        // A negative wait means nothing is due. For example, 35 gives 35, 500 gives 200 and -1
        // gives 200.
        int wait = v.msUntilDue();
        // Wake now and then to see the signal flag and the end of --duration.
        wait = wait < 0 ? 200 : std::min(wait, 200);
        if (::poll(fds.data(), fds.size(), wait) > 0)
            for (const pollfd& fd : fds) v.ready(fd);
        // pump runs on every round, also after a timeout, so that bytes held back by --baud pacing
        // go out when they are due.
        v.pump();
    }
    // The links are removed before the report, which goes to stderr so that stdout carries only
    // the two path lines.
    for (int i = 0; i < 2; ++i)
        if (!links[i].empty()) RemoveLink(v.path(i), links[i]);
    std::fprintf(stderr, "vantor8-cli vlink: %llu bytes to end 1, %llu to end 2, %llu dropped, %llu flipped\n",
                 static_cast<unsigned long long>(v.passed[0]), static_cast<unsigned long long>(v.passed[1]),
                 static_cast<unsigned long long>(v.dropped), static_cast<unsigned long long>(v.flipped));
    return kExitOk;
}

}  // namespace vt8::cli
