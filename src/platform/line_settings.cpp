/*
 * Puts a serial descriptor into raw mode with the requested speed and framing through termios2,
 * which accepts any integer rate. applyLineSettings reads the current termios2, changes the flags
 * and writes them back, and can read them again to check that the driver kept the framing.
 * lineBaud reads back the output rate.
 */
#include "platform/line_settings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>
#include <iterator>

namespace vt8::platform {

namespace {

struct StandardSpeed {
    uint32_t baud;
    tcflag_t code;
};

// A rate without its own Bxxx constant, such as 31250, gets BOTHER instead.
constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},         {75, B75},           {110, B110},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},
    {1800, B1800},     {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},   {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400}, {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000},
    {4000000, B4000000},
};

// The speed code: a standard one where the table has it (every driver knows
// those), else BOTHER with the rate in c_ispeed/c_ospeed.
tcflag_t speedCode(uint32_t baud) {
    for (const auto& s : kStandardSpeeds)
        if (s.baud == baud) return s.code;
    return BOTHER;
}

tcflag_t sizeCode(uint8_t dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

tcflag_t parityFlags(Parity parity) {
    switch (parity) {
        case Parity::None: return 0;
        case Parity::Odd: return PARENB | PARODD;
        case Parity::Even: return PARENB;
        // With CMSPAR the parity bit is fixed: set to 1 together with PARODD (mark) and to 0
        // without it (space).
        case Parity::Mark: return PARENB | CMSPAR | PARODD;
        case Parity::Space: return PARENB | CMSPAR;
    }
    return 0;
}

constexpr tcflag_t kFramingMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

}  // namespace

int applyLineSettings(int fd, const SerialSettings& settings, bool withParity, bool verify) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return errno;

    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IUCLC | IXON | IXANY | IXOFF | IMAXBEL);
    // PARMRK with INPCK makes the driver mark a byte that arrived with a parity or framing error
    // inside the data stream instead of passing it on plain.
    t.c_iflag |= PARMRK | INPCK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL |
                                        ECHOCTL | ECHOKE | IEXTEN | NOFLSH | TOSTOP);
    t.c_cflag &= ~static_cast<tcflag_t>(kFramingMask | CBAUD | (CBAUD << IBSHIFT) | CRTSCTS);
    t.c_cflag |= CREAD | CLOCAL;
    // Without withParity the line runs eight data bits and no parity, whatever the settings ask
    // for.
    t.c_cflag |= withParity ? sizeCode(settings.dataBits) | parityFlags(settings.parity) : CS8;
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_cflag |= speedCode(settings.baud);
    t.c_ispeed = settings.baud;
    t.c_ospeed = settings.baud;
    // With VMIN 1 and VTIME 0, a blocking read returns as soon as one byte has arrived.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;

    if (ioctl(fd, TCSETS2, &t) != 0) return errno;
    if (!verify) return 0;

    termios2 back{};
    if (ioctl(fd, TCGETS2, &back) != 0) return errno;
    // Only the framing bits are compared: a driver that dropped CMSPAR gives ENOTSUP, while a
    // changed speed passes.
    if ((back.c_cflag & kFramingMask) != (t.c_cflag & kFramingMask)) return ENOTSUP;
    return 0;
}

uint32_t lineBaud(int fd) {
    termios2 t{};
    return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}

}  // namespace vt8::platform
