// vantor8dump capturing both channels of a line at 38400 bit/s, as Wireshark
// runs it: two pseudo-terminals carry frames back to back at the line's pace
// (10 bits a byte), the capture goes into a fifo read here. Measured: the
// processor time vantor8dump takes, in percent of one core, and how long a
// frame takes from its last byte on the line to its record in the fifo;
// without a log of the user's (the program's own stays in the session's
// runtime folder) and with one on disk, whose syncs every 2 s show there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace vt8::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 38400;
constexpr int kFrameBytes = 12;
// A frame's time on the line: 10 bits a byte.
constexpr auto kFrameTime = std::chrono::microseconds(kFrameBytes * 10 * 1000000LL / kBaud);

// A sound direct-mode telegram of `station` whose two data bytes carry `seq`.
std::array<uint8_t, kFrameBytes> Frame(uint8_t station, uint16_t seq) {
    std::array<uint8_t, kFrameBytes> f = {0x68, 0x06, 0x06, 0x68, station, 0x40, 0x01, 0x00,
                                          static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq), 0, 0x16};
    uint8_t sum = 0;
    for (int i = 4; i < 10; ++i) sum = static_cast<uint8_t>(sum + f[i]);
    f[10] = sum;
    return f;
}

// User and system time of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= stat.size(); ++i) {
        if (i == stat.size() || stat[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += stat[i];
        }
    }
    // utime and stime are fields 14 and 15; here counted from field 3 (the state).
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool Held(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_ExtcapBothChannelsAt38400(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    TempDir dir;
    int master[2] = {-1, -1};
    std::string slave[2];
    for (int ch = 0; ch < 2; ++ch) {
        int s = -1;
        char name[256] = {};
        if (::openpty(&master[ch], &s, name, nullptr, nullptr) != 0) {
            state.SkipWithError("openpty failed");
            return;
        }
        slave[ch] = name;
        ::close(s);
        ::fcntl(master[ch], F_SETFD, FD_CLOEXEC);
    }
    const std::string fifo = dir / "capture.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const int in = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string home = dir / "home";
    // A desktop session's runtime folder is a tmpfs; without one, /dev/shm stands in.
    const char* sessionRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = sessionRuntime && *sessionRuntime ? sessionRuntime : "/dev/shm";
    const std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DATA_HOME=" + home,
                                          "XDG_RUNTIME_DIR=" + runtime,
                                          "VANTOR8_PORTS=1=" + slave[0] + ",2=" + slave[1]};
    // With a log kept on the disk of the benchmark's folder, or none.
    const bool keepLog = state.range(1) != 0;
    const std::string log = dir / "capture.lg8";
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        const char* dump = VANTOR8_RUNTIME_DIR "/vantor8dump";
        ::execl(dump, dump, "--capture", "--fifo", fifo.c_str(), "--extcap-interface", "vantor8-port1", "--com2", "2",
                "--baud", "38400", keepLog ? "--log" : static_cast<char*>(nullptr), log.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!(Held(slave[0]) && Held(slave[1])) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Written frames' times, by channel and sequence number.
    const int perChannel = seconds * static_cast<int>(std::chrono::seconds(1) / kFrameTime);
    // Nanoseconds of the steady clock; the reader thread reads what the writer set.
    std::vector<std::atomic<int64_t>> written[2] = {std::vector<std::atomic<int64_t>>(perChannel),
                                                    std::vector<std::atomic<int64_t>>(perChannel)};
    auto nanos = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    std::atomic<int> done{0};
    std::vector<double> latencies;
    std::thread reader([&] {
        std::string stream;
        size_t at = 24;
        std::vector<bool> seen[2] = {std::vector<bool>(perChannel), std::vector<bool>(perChannel)};
        const auto stop = Clock::now() + std::chrono::seconds(seconds + 10);
        while (done.load() < 2 * perChannel && Clock::now() < stop) {
            pollfd p{in, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[65536];
            const ssize_t n = ::read(in, buf, sizeof buf);
            const auto now = Clock::now();
            if (n <= 0) continue;
            stream.append(buf, static_cast<size_t>(n));
            while (at + 16 <= stream.size()) {
                uint32_t incl = 0;
                for (int i = 3; i >= 0; --i) incl = (incl << 8) | static_cast<uint8_t>(stream[at + 8 + i]);
                if (at + 16 + incl > stream.size()) break;
                const std::string frame = stream.substr(at + 16 + 12, incl - 12);
                at += 16 + incl;
                if (frame.size() != kFrameBytes) continue;
                const int ch = static_cast<uint8_t>(frame[4]) - 1;
                const int seq = (static_cast<uint8_t>(frame[8]) << 8) | static_cast<uint8_t>(frame[9]);
                if (ch < 0 || ch > 1 || seq >= perChannel || seen[ch][seq]) continue;
                seen[ch][seq] = true;
                latencies.push_back(static_cast<double>(nanos(now) - written[ch][seq].load()) / 1e6);
                ++done;
            }
        }
    });

    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = CpuSeconds(pid);
        const auto start = Clock::now();
        auto next = start;
        for (int seq = 0; seq < perChannel; ++seq) {
            std::this_thread::sleep_until(next);
            for (int ch = 0; ch < 2; ++ch) {
                const auto f = Frame(static_cast<uint8_t>(ch + 1), static_cast<uint16_t>(seq));
                written[ch][seq].store(nanos(Clock::now()));
                if (::write(master[ch], f.data(), f.size()) != kFrameBytes) state.SkipWithError("write failed");
            }
            next += kFrameTime;
        }
        const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpu = (CpuSeconds(pid) - cpuBefore) / wall * 100.0;
        state.SetIterationTime(wall);
    }
    reader.join();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ::close(in);
    for (int m : master) ::close(m);

    state.counters["frames_sent"] = 2.0 * perChannel;
    state.counters["frames_captured"] = static_cast<double>(done.load());
    state.counters["cpu_percent_of_one_core"] = cpu;
    state.counters["latency_p50_ms"] = Percentile(latencies, 0.50);
    state.counters["latency_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["latency_max_ms"] = Percentile(latencies, 1.0);
}

// Seconds of traffic; without and with the program's log on disk.
BENCHMARK(BM_ExtcapBothChannelsAt38400)
    ->ArgNames({"seconds", "log_on_disk"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vt8::bench
