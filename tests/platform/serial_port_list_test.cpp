#include "platform/serial_port_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/pty_pair.h"
#include "support/settings_fixtures.h"

namespace vt8::platform {
namespace {

namespace fs = std::filesystem;
using vt8::testing::TempDir;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(SerialPortList, AUsbAdapterIsNamedFromSysfs) {
    // The layout of a USB serial adapter: the tty's device is the USB
    // interface, its parent the USB device with the descriptor strings.
    TempDir sys;
    const fs::path usb = fs::path(sys.dir()) / "devices/pci0000:00/usb1/1-2";
    const fs::path iface = usb / "1-2:1.0";
    Write(usb / "idVendor", "0403\n");
    Write(usb / "idProduct", "6001\n");
    Write(usb / "manufacturer", "FTDI\n");
    Write(usb / "product", "FT232R USB UART\n");
    Write(usb / "serial", "A10K\x01Z\n");  // a control character is no part of a table
    fs::create_directories(iface / "ttyUSB3");
    fs::create_directories(fs::path(sys.dir()) / "bus/usb-serial/drivers/ftdi_sio");
    fs::create_symlink(fs::path(sys.dir()) / "bus/usb-serial/drivers/ftdi_sio", iface / "ttyUSB3/driver");
    fs::create_directories(fs::path(sys.dir()) / "class/tty/ttyUSB3");
    fs::create_symlink(iface / "ttyUSB3", fs::path(sys.dir()) / "class/tty/ttyUSB3/device");

    SerialPortRecord r;
    addSysfsFacts(sys.dir(), "ttyUSB3", r);
    EXPECT_EQ(r.driver, "ftdi_sio");
    EXPECT_EQ(r.usbId, "0403:6001");
    EXPECT_EQ(r.manufacturer, "FTDI");
    EXPECT_EQ(r.product, "FT232R USB UART");
    EXPECT_EQ(r.serial, "A10K Z");

    // A tty without a device (a virtual console) or without sysfs at all: nothing known.
    SerialPortRecord none;
    addSysfsFacts(sys.dir(), "ttyS9", none);
    addSysfsFacts("/nonexistent", "ttyUSB3", none);
    EXPECT_TRUE(none.driver.empty() && none.usbId.empty() && none.product.empty());
}

TEST(SerialPortList, MappedPtysAreListedAndAnOpenOneIsInUse) {
    vt8::test::PtyPair a, b;
    PortMap map;
    map.apply("201=" + a.slavePath() + ",202=" + b.slavePath(), ',', "test");
    TempDir locks;
    SystemRoots roots;
    roots.lockDirs = {locks.dir()};
    // A stale lock file (its process is gone) does not count.
    Write(fs::path(locks.dir()) / ("LCK.." + fs::path(b.slavePath()).filename().string()), "      999999999\n");

    // Another process holds a's slave; this one holds b's master and slave,
    // as a virtual cable does: that is no use of the port.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t user = ::fork();
    if (user == 0) {
        ::close(a.master());  // a user of the port, not the cable
        ::close(b.master());
        const int fd = ::open(a.slavePath().c_str(), O_RDWR | O_NOCTTY);
        (void)!::write(ready[1], fd >= 0 ? "y" : "n", 1);
        ::pause();
        std::_Exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    const int cableEnd = ::open(b.slavePath().c_str(), O_RDWR | O_NOCTTY);
    const std::vector<SerialPortRecord> ports = listSerialPorts(map, roots);
    ::close(cableEnd);
    ::kill(user, SIGKILL);
    ::waitpid(user, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    const SerialPortRecord* ra = nullptr;
    const SerialPortRecord* rb = nullptr;
    int last = 0;
    for (const SerialPortRecord& r : ports) {
        EXPECT_GT(r.number, last) << "ascending";
        last = r.number;
        if (r.number == 201) ra = &r;
        if (r.number == 202) rb = &r;
    }
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(ra->device, a.slavePath());
    EXPECT_EQ(ra->kind, "pty");
    EXPECT_TRUE(ra->inUse);
    EXPECT_NE(ra->user.find("(pid " + std::to_string(user) + ")"), std::string::npos) << ra->user;
    EXPECT_FALSE(rb->inUse) << rb->user;
}

}  // namespace
}  // namespace vt8::platform
