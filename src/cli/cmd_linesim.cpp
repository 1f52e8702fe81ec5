// `linesim`: a simulated line interface of the interface modes (0 and 1) on a
// serial device. It takes the parameter frame, answers every frame it
// transmits, and puts the telegrams it is given on a simulated line: back to
// its own second receiver, or with --peer to the first receiver of a second
// simulated interface on another device.
#include <poll.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <span>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/link/check_bits.h"
#include "core/link/frame_builder.h"
#include "platform/serial_port_io.h"
#include "platform/system_clock.h"

namespace vt8::cli {

namespace {

// Set by the signal handler and read by the main loop on every pass; the loop also sets it itself
// when a device goes away, so one flag ends the run in both cases.
std::atomic<bool> stopRequested{false};

// Only sets the flag; the loop sees it after at most one poll timeout of 200 ms, then closes the
// ports.
void OnSignal(int) { stopRequested = true; }

// The line interface's port: 38400 bit/s, 8 data bits, even parity, 1 stop bit.
constexpr LineSettings kInterfaceLine{38400, 8, 2, 1};

// Frame types the interface sends.
constexpr uint8_t kToProgramParameters = 1;
constexpr uint8_t kToProgramTelegram = 2;
constexpr uint8_t kToProgramImpulses = 3;
// Type 5 acknowledges each transmitted telegram or impulse frame, and each download block with the
// block number in the ger byte; types 2 and 3 carry what was sent to the receiving side.
constexpr uint8_t kToProgramAccepted = 5;

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli linesim --port DEVICE [OPTIONS]\n"
                 "\n"
                 "A line interface of the interface modes (8-FW PCM and DPDM) on DEVICE:\n"
                 "answers the parameter frame (type 1) and every transmitted frame (type 5),\n"
                 "and passes each telegram over a simulated line, with its check bits, to\n"
                 "its own second receiver (direction E2), or with --peer to the first\n"
                 "receiver (E1) of a second simulated interface, and back. Runs until\n"
                 "stopped (Ctrl+C, SIGTERM or --duration).\n"
                 "\n"
                 "Options:\n"
                 "  --port DEVICE        serial device the program's channel 1 is connected to\n"
                 "  --peer DEVICE        a second interface on DEVICE, joined by the line\n"
                 "  --hd 2|4|6           Hamming distance of the check bits on the line (default 2),\n"
                 "                       used to report telegrams whose check bits are wrong\n"
                 "  --corrupt-every N    flip one information bit of every N-th telegram on the line\n"
                 "  --duration SECONDS   stop after this many seconds\n"
                 "  -h, --help           show this help\n");
}

// One per given device, --port first and --peer second; the order matters, since with a peer a
// frame read from ifs[k] is relayed to ifs[1 - k].
struct Interface {
    std::string device;
    std::unique_ptr<platform::SerialPortIo> port;
    std::vector<uint8_t> pending;  // received bytes not yet a whole frame
    // Only recorded and printed; -1 when the parameter frame carries no data.
    int mode = -1;                 // protocol mode of the last parameter frame
};

// Cuts the next whole variable frame off the front of `pending`; bytes that
// cannot begin one are skipped. Empty when no whole frame is there yet.
std::vector<uint8_t> NextFrame(std::vector<uint8_t>& pending) {
    // A frame is the start byte, the length l twice, the start byte again, l bytes, then checksum
    // and end byte, so l + 6 bytes in all: l = 4 gives 10. A bad header drops only its first byte
    // and scans again, so a start byte hidden in junk is still found; the checksum and end byte
    // are checked by the caller.
    for (;;) {
        while (!pending.empty() && pending[0] != kVariableFrameStart) pending.erase(pending.begin());
        // Fewer than 4 bytes cannot show the header yet; they stay for the next read.
        if (pending.size() < 4) return {};
        const uint8_t l = pending[1];
        // Rejecting l below 4 makes every returned frame at least 10 bytes long, which handle
        // relies on when it reads up to f[7].
        if (l != pending[2] || pending[3] != kVariableFrameStart || l < 4) {
            pending.erase(pending.begin());
            continue;
        }
        const size_t length = l + 6u;
        // An incomplete frame stays in pending untouched and is completed by later reads.
        if (pending.size() < length) return {};
        std::vector<uint8_t> frame(pending.begin(), pending.begin() + static_cast<long>(length));
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
        return frame;
    }
}

// A frame of the interface to the program: header typ, ger, fehl 0, dlg, then data.
std::vector<uint8_t> InterfaceFrame(uint8_t typ, uint8_t ger, uint8_t dlg, std::span<const uint8_t> data) {
    // lg counts the header and the copied data plus 2 bytes for the checksum and end byte that
    // close the frame.
    T_Telegramm te{};
    te.b[0] = te.b[3] = kVariableFrameStart;
    // Data longer than the frame can hold is cut, not rejected.
    const size_t n = std::min(data.size(), static_cast<size_t>(kMaxVariableFrame - 6 - 4));
    std::copy_n(data.begin(), n, te.b + kInterfaceDataStart);
    te.lg = static_cast<int16_t>(kInterfaceDataStart + n + 2);
    WriteInterfaceHeader(te, typ, ger, dlg);
    CloseVariableFrame(te);
    return {te.b, te.b + te.lg};
}

void Send(Interface& to, const std::vector<uint8_t>& frame) {
    to.port->write(frame.data(), frame.size());
}

// Whether the check bits of a telegram of `bits` bits (information and check
// bits) are right under the line's code; short telegrams always use Hd 2.
bool CheckBitsRight(std::span<const uint8_t> bitString, int bits, int hamming) {
    // bits counts information and check bits together; a telegram of exactly the short length plus
    // Hd 2 check bits is checked with Hd 2 whatever --hd says. When bits leaves no information
    // bits, the result is wrong without any check being run.
    const int code = bits == kShortTelegramBits + CheckBitCount(kHammingHd2) ? kHammingHd2 : hamming;
    const int n = bits - CheckBitCount(code);
    return n > 0 && VerifyCheckBits(bitString, n, code) == kCheckBitsOk;
}

}  // namespace

// Parses the options, opens one or two ports, then polls them until stopped; kExitOk after a stop
// or the duration, kExitFailure when a device is lost, a usage code for bad options.
int RunLineSimulator(const Args& args) {
    std::string devices[2];
    // corruptEvery 0 means no telegram is changed; seconds -1 means no time limit.
    int32_t hd = 2, corruptEvery = 0, seconds = -1;
    Options o("linesim", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        bool ok = true;
        if (o.is("--port")) ok = o.value(devices[0]);
        else if (o.is("--peer")) ok = o.value(devices[1]);
        else if (o.is("--hd")) {
            // The range 2..6 still lets 3 and 5 through, so the odd check below rejects those.
            ok = o.number(2, 6, hd);
            if (ok && hd % 2) return o.fail("--hd: " + std::to_string(hd) + " is not 2, 4 or 6");
        } else if (o.is("--corrupt-every")) ok = o.number(1, INT32_MAX, corruptEvery);
        else if (o.is("--duration")) ok = o.number(0, 366 * 86400, seconds);
        else return o.unknown();
        if (!ok) return o.status();
    }
    if (devices[0].empty()) return Fail("linesim", "no port given (--port DEVICE)", kExitUsage);
    const int hamming = hd == 2 ? kHammingHd2 : hd == 4 ? kHammingHd4 : kHammingHd6;

    std::vector<Interface> ifs;
    // A --peer without --port was already rejected above, so a peer is always ifs[1].
    for (const std::string& device : devices) {
        if (device.empty()) continue;
        Interface i;
        i.device = device;
        // The device lookup ignores the port number it is given and always returns this device.
        i.port = std::make_unique<platform::SerialPortIo>([device](int) { return device; });
        std::string error;
        if (!i.port->open(1, kInterfaceLine, error)) return Fail("linesim", device + ": " + error);
        ifs.push_back(std::move(i));
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With SIGPIPE ignored, writing to a device whose other end is gone gives a write error
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    for (const Interface& i : ifs) std::printf("linesim: answering on %s\n", i.device.c_str());
    std::fflush(stdout);

    uint64_t telegrams = 0;
    // The telegram count is shared by both interfaces, so --corrupt-every counts the telegrams of
    // both sides together.
    auto handle = [&](size_t from, const std::vector<uint8_t>& f) {
        Interface& self = ifs[from];
        const int lg = static_cast<int>(f.size());
        const char* name = self.device.c_str();
        // A frame whose checksum or end byte is wrong is reported and gets no answer at all.
        if (f[lg - 2] != FrameChecksum(f, lg) || f[lg - 1] != kFrameEnd || lg < 8) {
            std::printf("%s: frame of %d bytes with a wrong checksum or end byte ignored\n", name, lg);
            return;
        }
        // typ is byte 4, ger byte 5, dlg byte 7; the data runs from kInterfaceDataStart up to the
        // checksum.
        const uint8_t typ = f[4], dlg = f[7];
        const std::span<const uint8_t> data(f.begin() + kInterfaceDataStart, f.end() - 2);
        switch (typ) {
            case kIfParameters:
                self.mode = data.empty() ? -1 : data[0];
                std::printf("%s: parameters for mode %d accepted\n", name, self.mode);
                // The parameter frame is answered with an empty type 1 frame.
                Send(self, InterfaceFrame(kToProgramParameters, 0, 0, {}));
                return;
            case kIfTelegram:
            case kIfImpulses: {
                // The acknowledgement goes out before the relayed frame, so the sender sees its
                // frame accepted first.
                Send(self, InterfaceFrame(kToProgramAccepted, 0, 0, {}));
                std::vector<uint8_t> line(data.begin(), data.end());
                const bool telegram = typ == kIfTelegram;
                if (telegram) {
                    ++telegrams;
                    // With --corrupt-every 3 the 3rd, 6th, 9th... telegram has a bit of its first
                    // byte flipped; the check below runs on the changed bits, so the report shows
                    // what a receiver would see.
                    if (corruptEvery > 0 && telegrams % static_cast<uint64_t>(corruptEvery) == 0 && !line.empty())
                        line[0] ^= 0x02;
                    // dlg is printed as a bit count for telegrams and as a value count for impulse
                    // sequences.
                    std::printf("%s: telegram of %d bits, check bits %s\n", name, dlg,
                                CheckBitsRight(line, dlg, hamming) ? "right" : "wrong");
                } else {
                    std::printf("%s: impulse sequence of %d values\n", name, dlg);
                }
                const bool peer = ifs.size() > 1;
                // Without a peer the line loops back, so the sender also receives what it sent.
                Interface& to = peer ? ifs[1 - from] : self;
                // The ger byte of the relayed frame is 1 when it goes to the peer and 3 when it
                // loops back.
                const uint8_t ger = peer ? 1 : 3;
                Send(to, InterfaceFrame(telegram ? kToProgramTelegram : kToProgramImpulses, ger, dlg, line));
                return;
            }
            case kIfDownload:
                // The block number is taken from the ger byte and echoed in the acknowledgement;
                // download blocks are not put on the line.
                std::printf("%s: download block %d of %d bytes accepted\n", name, f[5], dlg);
                Send(self, InterfaceFrame(kToProgramAccepted, f[5], 0, {}));
                return;
            default:
                // Unknown types are only reported; the program gets no answer for them.
                std::printf("%s: frame of type %d not known, no answer\n", name, typ);
        }
    };

    platform::SystemClock clock;
    // The millisecond counter is unsigned, so the difference below stays right across one wrap of
    // the counter.
    const uint32_t started = clock.msCounter();
    int result = kExitOk;
    while (!stopRequested) {
        // The limit is checked once per pass, so a run can end up to one poll timeout late.
        if (seconds >= 0 && clock.msCounter() - started >= static_cast<uint32_t>(seconds) * 1000) break;
        std::vector<pollfd> fds;
        // Rebuilt on every pass in the order of ifs, so fds[k] always belongs to ifs[k].
        for (const Interface& i : ifs) fds.push_back({i.port->fd(), POLLIN, 0});
        // A timeout or an interrupted poll, as when a signal arrives, just goes round to check the
        // stop flag again.
        if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
        for (size_t k = 0; k < ifs.size(); ++k) {
            // Any event, hang-up and error included, leads to a read, whose lost flag then reports
            // a device that went away.
            if (!fds[k].revents) continue;
            uint8_t buf[512];
            const PortReadResult r = ifs[k].port->read(buf, sizeof buf);
            if (r.lost) {
                Fail("linesim", ifs[k].device + ": the device went away");
                stopRequested = true;
                result = kExitFailure;
                // Leaves the inner loop; the set flag then ends the outer one.
                break;
            }
            ifs[k].pending.insert(ifs[k].pending.end(), buf, buf + r.count);
            // Handles every whole frame that arrived; a partial frame waits in pending.
            for (auto f = NextFrame(ifs[k].pending); !f.empty(); f = NextFrame(ifs[k].pending)) handle(k, f);
        }
        std::fflush(stdout);
    }
    for (Interface& i : ifs) i.port->close();
    return result;
}

}  // namespace vt8::cli
