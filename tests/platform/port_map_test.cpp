/*
 * Checks PortMap, which maps COM numbers 1..256 to device paths, and availablePorts, which lists
 * the numbers whose devices exist. Defaults come first, a ports file in a folder overrides them,
 * and a comma-separated string, reported as VANTOR8_PORTS, overrides the file. Bad entries are
 * skipped and reported in problems, and their numbers keep the default.
 */
#include "platform/port_map.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "platform/available_ports.h"
#include "support/pty_pair.h"

namespace vt8::platform {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Creates a unique folder with mkdtemp and removes it with all its contents on destruction,
// ignoring errors.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vt8-ports-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// An empty expected string means the number has no device.
void expectDevices(const PortMap& map, std::initializer_list<std::pair<int, const char*>> expected) {
    for (const auto& [n, dev] : expected) EXPECT_EQ(map.device(n), dev) << "port " << n;
}

// Numbers 1–32, 33–64 and 65–96 map to ttyS, ttyUSB and ttyACM 0–31; 97 and up, and numbers
// outside 1..256, have none. number is the reverse lookup and gives 0 for an unknown path, and
// displayText adds the device only when there is one.
TEST(PortMap, DefaultsCoverOnBoardUsbAndAcmPorts) {
    const PortMap map;
    expectDevices(map, {{1, "/dev/ttyS0"}, {32, "/dev/ttyS31"}, {33, "/dev/ttyUSB0"},
                        {64, "/dev/ttyUSB31"}, {65, "/dev/ttyACM0"}, {96, "/dev/ttyACM31"},
                        {97, ""}, {256, ""}, {0, ""}, {257, ""}, {-1, ""}});
    EXPECT_EQ(map.number("/dev/ttyUSB1"), 34);
    EXPECT_EQ(map.number("/dev/ttyUSB"), 0);
    EXPECT_EQ(map.number(""), 0);
    EXPECT_EQ(map.displayText(3), "COM 3 (/dev/ttyS2)");
    EXPECT_EQ(map.displayText(200), "COM 200");
}

// A comment after whitespace, blanks around the equals sign and a carriage return are stripped;
// port 2 from the file is replaced by the string's.
TEST(PortMap, EnvironmentOverridesFileOverridesDefaults) {
    TempDir dir;
    dir.write("ports",
              "# adapters on the test bench\n"
              "1=/dev/serial/by-id/usb-bench-a   # left\n"
              "\n"
              "  2 = /dev/ttyUSB7\r\n"
              "200=/dev/pts/9\n");
    std::vector<std::string> problems;
    const PortMap map = loadPortMap(dir.path(), "2=/dev/pts/3, 256=/dev/pts/4", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    expectDevices(map, {{1, "/dev/serial/by-id/usb-bench-a"}, {2, "/dev/pts/3"}, {3, "/dev/ttyS2"},
                        {200, "/dev/pts/9"}, {256, "/dev/pts/4"}});
    EXPECT_EQ(map.number("/dev/pts/3"), 2);
    // A device mapped twice answers with the lower number.
    std::vector<std::string> none;
    const PortMap twice = loadPortMap({}, "40=/dev/ttyS0", none);
    EXPECT_EQ(twice.number("/dev/ttyS0"), 1);
}

// Eight bad file lines and one bad string entry make nine problems. File lines are counted from 1,
// including good ones; string entries are counted by comma, so the empty entry between two commas
// is number 3 without a report and the oversized number is entry 4. A leading plus sign is
// refused, and a hash inside a path with no blank before it stays part of the path.
TEST(PortMap, SkipsAndReportsBadEntries) {
    TempDir dir;
    dir.write("ports",
              "5=/dev/ttyUSB3\n"
              "0=/dev/ttyS9\n"
              "257=/dev/ttyS9\n"
              "x=/dev/ttyS9\n"
              "6=dev/ttyS9\n"
              "7\n"
              "8=\n"
              "+9=/dev/ttyS9\n"
              "10=/dev/tty\x01S9\n"
              "11=/dev/with#hash\n");
    std::vector<std::string> problems;
    const PortMap map = loadPortMap(dir.path(), "12=/dev/pts/1,,13=/dev/pts/2,99999999999=/dev/x", problems);
    // Good entries count, bad ones leave the default.
    expectDevices(map, {{5, "/dev/ttyUSB3"}, {6, "/dev/ttyS5"}, {8, "/dev/ttyS7"}, {9, "/dev/ttyS8"},
                        {10, "/dev/ttyS9"}, {11, "/dev/with#hash"}, {12, "/dev/pts/1"},
                        {13, "/dev/pts/2"}});
    ASSERT_EQ(problems.size(), 9u);
    EXPECT_THAT(problems[0], HasSubstr("line 2 \"0=/dev/ttyS9\": port number must be 1..256"));
    EXPECT_THAT(problems[3], HasSubstr("line 5 \"6=dev/ttyS9\": device must be an absolute path"));
    EXPECT_THAT(problems[4], HasSubstr("line 6 \"7\": expected N=/dev/path"));
    EXPECT_THAT(problems[7], HasSubstr("control character"));
    EXPECT_THAT(problems[8], HasSubstr("VANTOR8_PORTS, entry 4"));
}

// A missing ports file gives the defaults with no problem; an oversized file is refused whole, its
// valid first line included. The first call left problems empty, so the one problem comes from the
// second.
TEST(PortMap, MissingFileIsNoProblemAndAnOversizedOneIsRefused) {
    TempDir dir;
    std::vector<std::string> problems;
    EXPECT_EQ(loadPortMap(dir.path(), nullptr, problems).device(1), "/dev/ttyS0");
    EXPECT_TRUE(problems.empty());

    dir.write("ports", "1=/dev/pts/1\n" + std::string(70 * 1024, '#'));
    EXPECT_EQ(loadPortMap(dir.path(), nullptr, problems).device(1), "/dev/ttyS0");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("larger than"));
}

// Pseudo-terminal slaves are real character devices to list; the path that does not exist and the
// plain file must be left out, unless a number is passed as open, which lists it anyway.
TEST(AvailablePorts, ListsExistingDevicesAndOpenPortsAscending) {
    test::PtyPair a, b;
    TempDir dir;
    dir.write("plain-file", "not a device");
    std::vector<std::string> problems;
    const std::string env = "1=/dev/vantor8-none,2=" + b.slavePath() + ",7=" + a.slavePath() +
                            ",8=" + (dir.path() / "plain-file").string();
    const PortMap map = loadPortMap({}, env.c_str(), problems);
    ASSERT_TRUE(problems.empty());

    // The machine's own serial hardware may add numbers; ours must be right.
    const std::vector<int> found = availablePorts(map);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_THAT(found, IsSupersetOf({2, 7}));
    EXPECT_THAT(found, Not(Contains(1)));  // no such node
    EXPECT_THAT(found, Not(Contains(8)));  // not a character device
    const int open[] = {1};
    EXPECT_THAT(availablePorts(map, open), Contains(1));
    EXPECT_FALSE(portDeviceExists(""));
}

}  // namespace
}  // namespace vt8::platform
