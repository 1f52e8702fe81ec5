#include "platform/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/line_settings.h"

namespace vt8::platform {

namespace {

// Errors with which a tty tells that its device is gone for good.
bool isLostError(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

// Errors of an ioctl the driver does not have (modem lines on a pty).
bool isUnsupported(int error) {
    return error == ENOTTY || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool hungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

// UNIX98 pseudo-terminal slaves have the majors 136..143.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

PortOutcome notOpen() { return {PortStatus::Failed, EBADF, "the port is not open"}; }

PortOutcome checkedSettings(const std::string& device, const SerialSettings& settings) {
    const std::string bad = checkSettings(settings);
    if (bad.empty()) return {};
    return {PortStatus::Failed, EINVAL, device + ": unusable line settings: " + bad};
}

// A result that carries data as well, from the plain outcome.
template <class Outcome>
Outcome outcome(PortOutcome base) {
    Outcome o;
    static_cast<PortOutcome&>(o) = std::move(base);
    return o;
}

ErrorCounters countersOf(const serial_icounter_struct& ic) {
    auto u = [](int v) { return static_cast<uint32_t>(v); };
    return {u(ic.overrun), u(ic.buf_overrun), u(ic.parity), u(ic.frame), u(ic.brk)};
}

}  // namespace

bool isPseudoTerminal(int fd) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
        const unsigned m = major(st.st_rdev);
        if (m >= kPtySlaveMajorFirst && m <= kPtySlaveMajorLast) return true;
    }
    unsigned ptyNumber = 0;
    return ioctl(fd, TIOCGPTN, &ptyNumber) == 0;  // the master side
}

uint8_t ModemOutcome::stateBits() const {
    return static_cast<uint8_t>((cts ? 0x10 : 0) | (dsr ? 0x20 : 0) | (ri ? 0x40 : 0) |
                                (dcd ? 0x80 : 0));
}

SerialPort::~SerialPort() { close(); }

PortOutcome SerialPort::failure(int error, const std::string& what) {
    PortOutcome o;
    o.status = isLostError(error) && isOpen() ? PortStatus::Lost : PortStatus::Failed;
    if (o.status == PortStatus::Lost) lost_ = true;
    o.error = error;
    o.message = what + ": " + std::strerror(error);
    return o;
}

PortOutcome SerialPort::gone() const {
    return {PortStatus::Lost, EIO, device_ + ": the device is gone"};
}

PortOutcome SerialPort::open(const std::string& device, const SerialSettings& settings) {
    close();
    // Checked before the device is touched: opening may already raise DTR.
    if (PortOutcome checked = checkedSettings(device, settings); !checked.ok()) return checked;

    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(errno, device);
    if (!isatty(fd)) {
        ::close(fd);
        return {PortStatus::Failed, ENOTTY, device + ": not a serial port"};
    }
    // Another program opening the port as well would steal our bytes.
    // TIOCEXCL does not stop root; a lock on the device does, whoever asks.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {PortStatus::Failed, EBUSY, device + ": in use by another program"};
        return failure(error, device);
    }
    ioctl(fd, TIOCEXCL);

    fd_ = fd;
    device_ = device;
    pty_ = platform::isPseudoTerminal(fd);
    lost_ = false;
    PortOutcome applied = applySettings(settings);
    if (!applied.ok()) {
        close();
        applied.status = PortStatus::Failed;  // it never was open
        return applied;
    }
    // Bytes that came in before the line was set up are not ours to read.
    tcflush(fd_, TCIOFLUSH);
    decoder_.reset();
    serial_icounter_struct ic{};
    countersAvailable_ = ioctl(fd_, TIOCGICOUNT, &ic) == 0;
    counters_ = countersOf(ic);
    return {};
}

PortOutcome SerialPort::applySettings(const SerialSettings& settings) {
    if (PortOutcome checked = checkedSettings(device_, settings); !checked.ok()) return checked;
    // A pseudo-terminal carries 8 data bits without parity whatever it is
    // told, and on some kernels refuses (EINVAL) to be told otherwise; the
    // peer is a program, not a UART, so nothing on the wire depends on it.
    const bool framing = !pty_;
    const int error = applyLineSettings(fd_, settings, framing, !pty_);
    if (error == ENOTSUP)
        return {PortStatus::Failed, error,
                device_ + ": the device does not support " + describeSettings(settings)};
    if (error != 0) return failure(error, device_ + ": cannot set " + describeSettings(settings));
    settings_ = settings;
    framingApplied_ = framing || (settings.parity == Parity::None && settings.dataBits == 8);
    return {};
}

PortOutcome SerialPort::changeSettings(const SerialSettings& settings) {
    if (!isOpen()) return notOpen();
    return applySettings(settings);
}

void SerialPort::close() {
    if (fd_ < 0) return;
    // A pty's tty outlives our descriptor while its master is open; leave it
    // openable for the next program.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    device_.clear();
    pty_ = false;
    framingApplied_ = true;
    lost_ = false;
    decoder_.reset();
}

ErrorCounters SerialPort::counterGrowth() {
    if (!countersAvailable_) return {};
    serial_icounter_struct ic{};
    if (ioctl(fd_, TIOCGICOUNT, &ic) != 0) {
        countersAvailable_ = false;
        return {};
    }
    const ErrorCounters now = countersOf(ic);
    const ErrorCounters growth = platform::counterGrowth(counters_, now);
    counters_ = now;
    return growth;
}

ReadOutcome SerialPort::read(uint8_t* buffer, size_t max) {
    if (!isOpen()) return outcome<ReadOutcome>(notOpen());
    if (lost_) return outcome<ReadOutcome>(gone());
    ParmrkDecoder::Result decoded;
    if (max > 0) {
        ssize_t n;
        do n = ::read(fd_, buffer, max);
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno != EAGAIN) return outcome<ReadOutcome>(failure(errno, device_ + ": read"));
        // With VMIN 1 a read returns 0 only on hang-up.
        if (n == 0 && hungUp(fd_)) {
            lost_ = true;
            return outcome<ReadOutcome>(gone());
        }
        if (n > 0) decoded = decoder_.decode(buffer, static_cast<size_t>(n), buffer);
    }
    ReadOutcome o;
    o.count = decoded.count;
    o.lineErrors = lineErrorBits(decoded, counterGrowth(),
                                 settings_.parity != Parity::None && framingApplied_);
    return o;
}

WriteOutcome SerialPort::write(const uint8_t* bytes, size_t n) {
    if (!isOpen()) return outcome<WriteOutcome>(notOpen());
    if (lost_) return outcome<WriteOutcome>(gone());
    // Twice the time the line needs for the bytes, plus a second: a full
    // driver buffer drains within that unless the line is stuck.
    using Clock = std::chrono::steady_clock;
    const uint64_t lineMs = uint64_t{n} * bitsPerCharacter(settings_) * 1000u / settings_.baud;
    const auto deadline = Clock::now() + std::chrono::milliseconds(2 * lineMs + 1000);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, bytes + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        WriteOutcome stop;
        if (w < 0 && errno != EAGAIN) {
            stop = outcome<WriteOutcome>(failure(errno, device_ + ": write"));
        } else {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - Clock::now()).count();
            pollfd p{fd_, POLLOUT, 0};
            if (left > 0 && poll(&p, 1, static_cast<int>(left)) > 0) continue;
            stop = outcome<WriteOutcome>(
                {PortStatus::Failed, ETIMEDOUT,
                 device_ + ": output does not drain (" + std::to_string(n - done) + " of " +
                     std::to_string(n) + " bytes not sent)"});
        }
        stop.count = done;
        return stop;
    }
    WriteOutcome o;
    o.count = done;
    return o;
}

QueueOutcome SerialPort::outputQueued() {
    if (!isOpen()) return outcome<QueueOutcome>(notOpen());
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
        return outcome<QueueOutcome>(failure(errno, device_ + ": output queue"));
    QueueOutcome o;
    o.bytes = queued > 0 ? static_cast<size_t>(queued) : 0;
    return o;
}

ModemOutcome SerialPort::modemStatus() {
    if (!isOpen()) return outcome<ModemOutcome>(notOpen());
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) {
        const int error = errno;
        // A port without modem lines: nothing to report, and no fault.
        return isUnsupported(error) ? ModemOutcome{}
                                    : outcome<ModemOutcome>(failure(error, device_ + ": modem status"));
    }
    ModemOutcome o;
    o.available = true;
    o.cts = (lines & TIOCM_CTS) != 0;
    o.dsr = (lines & TIOCM_DSR) != 0;
    o.ri = (lines & TIOCM_RI) != 0;
    o.dcd = (lines & TIOCM_CD) != 0;
    return o;
}

PortOutcome SerialPort::setModemLine(int line, bool on) {
    if (!isOpen()) return notOpen();
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) != 0) {
        const int error = errno;
        // Ports without modem lines have nothing to switch.
        if (!isUnsupported(error)) return failure(error, device_ + ": modem line");
    }
    return {};
}

PortOutcome SerialPort::setRts(bool on) { return setModemLine(TIOCM_RTS, on); }
PortOutcome SerialPort::setDtr(bool on) { return setModemLine(TIOCM_DTR, on); }

}  // namespace vt8::platform
