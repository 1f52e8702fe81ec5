#pragma once
// Port numbers 1..256 (the COM numbers of the channel records) and the devices
// behind them. Defaults: 1..32 /dev/ttyS0..31, 33..64 /dev/ttyUSB0..31,
// 65..96 /dev/ttyACM0..31. A `ports` file in the data directory and then the
// environment variable VANTOR8_PORTS ("1=/dev/pts/3,2=/dev/pts/4") override them.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vt8::platform {

inline constexpr int kMaxPortNumber = 256;
inline constexpr const char* kPortsEnvironmentVariable = "VANTOR8_PORTS";
inline constexpr const char* kPortsFileName = "ports";

class PortMap {
public:
    PortMap();  // the defaults

    // The device of a port number; empty when the number has none or is out of range.
    std::string device(int number) const;
    // The lowest port number mapped to exactly this device path; 0 when none.
    int number(std::string_view device) const;
    // "COM 3 (/dev/ttyS2)", or "COM 3" when the number has no device.
    std::string displayText(int number) const;

    // Applies "N=/dev/path" entries separated by newlines (with '#' comments)
    // or by commas. Bad entries are skipped; each gives one line in the
    // returned list, naming origin and place.
    std::vector<std::string> apply(std::string_view text, char separator, std::string_view origin);

private:
    std::array<std::string, kMaxPortNumber + 1> devices_;  // [0] unused
};

// The defaults, then <dataDir>/ports when it exists, then environmentValue
// (the value of VANTOR8_PORTS, or nullptr). Problems (bad entries, an
// unreadable file) are appended to problems.
PortMap loadPortMap(const std::filesystem::path& dataDir, const char* environmentValue,
                    std::vector<std::string>& problems);

}  // namespace vt8::platform
