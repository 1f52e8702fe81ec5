// `ports`: the serial ports of the machine with the port numbers the channels
// know them by, so that a user can tell which number or device to choose.
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/options.h"
#include "cli/port_listing.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli ports [OPTIONS]\n"
                 "\n"
                 "Lists the serial ports found: the port number (as --com1 N takes it), the\n"
                 "device, its kind (uart, usb, acm, pty), the USB adapter's name and serial\n"
                 "number where sysfs has them, and whether a process holds the port open.\n"
                 "The numbers come from the port map: /dev/ttyS0.. are 1..32, /dev/ttyUSB0..\n"
                 "33..64, /dev/ttyACM0.. 65..96, overridden by the data directory's 'ports'\n"
                 "file, VANTOR8_PORTS and --port.\n"
                 "\n"
                 "Options:\n"
                 "  --json               one JSON object per port\n"
                 "  --port N=DEVICE      port number N is DEVICE (repeatable)\n"
                 "  --data-dir DIR       read the 'ports' file of DIR\n"
                 "  -h, --help           show this help\n");
}

// One line of JSON per port; every string field is escaped by JsonString and starts with its own
// comma, which is why number comes first and in_use is written as a bare boolean.
std::string Json(const platform::SerialPortRecord& r) {
    auto field = [](const char* name, const std::string& v) {
        return std::string(",\"") + name + "\":" + JsonString(v);
    };
    return "{\"number\":" + std::to_string(r.number) + field("device", r.device) +
           field("real_device", r.realDevice) + field("kind", r.kind) + field("driver", r.driver) +
           field("usb_id", r.usbId) + field("manufacturer", r.manufacturer) + field("product", r.product) +
           field("serial", r.serial) + ",\"in_use\":" + (r.inUse ? "true" : "false") + field("used_by", r.user) +
           "}";
}

}  // namespace

// Parses the options, builds the port map with the --port entries on top, lists the ports as a
// table or as JSON, and fails with OutputFailed when writing to stdout failed.
int RunPorts(const Args& args) {
    bool json = false;
    std::string dataDir;
    std::vector<std::string> entries;
    Options o("ports", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        if (o.is("--json")) {
            json = true;
        } else if (o.is("--data-dir")) {
            if (!o.value(dataDir)) return o.status();
        } else if (o.is("--port")) {
            std::string e;
            if (!o.value(e)) return o.status();
            entries.push_back(e);
        } else {
            return o.unknown();
        }
    }
    std::vector<std::string> problems;
    // Problems found while building the map are collected and only printed as warnings, so a bad
    // map file does not stop the listing.
    platform::PortMap map = UsersPortMap(dataDir, problems);
    for (const std::string& e : entries) {
        // Entries are applied after the map files and the environment, so --port wins; a word
        // without '=' is refused before apply, and a non-empty result from apply means the entry
        // was refused.
        if (e.find('=') == std::string::npos || !map.apply(e, ',', "--port").empty())
            return o.fail("--port '" + e + "': expected N=DEVICE with N in 1.." +
                          std::to_string(platform::kMaxPortNumber));
    }
    // Fail with code 0 is used only to print the warning; its result is ignored.
    for (const std::string& p : problems) Fail("ports", "warning: " + p, 0);

    const std::vector<platform::SerialPortRecord> ports = platform::listSerialPorts(map);
    if (json) {
        for (const auto& r : ports) std::printf("%s\n", Json(r).c_str());
    } else if (ports.empty()) {
        std::printf("No serial port found. A device can be given to monitor directly, or mapped with\n"
                    "--port N=DEVICE or VANTOR8_PORTS.\n");
    } else {
        // A device that is a link is shown with its target, e.g. a by-id name followed by the real
        // device.
        auto deviceText = [](const platform::SerialPortRecord& r) {
            return r.realDevice == r.device ? r.device : r.device + " -> " + r.realDevice;
        };
        auto useText = [](const platform::SerialPortRecord& r) {
            // The user holding the port when known, "yes" when only its use is known, "-" when
            // free.
            return r.inUse ? (r.user.empty() ? std::string("yes") : r.user) : std::string("-");
        };
        // Both widths start at 6, the width of the "DEVICE" and "IN USE" headings, and grow to the
        // longest entry.
        int deviceWidth = 6, useWidth = 6;
        for (const auto& r : ports) {
            deviceWidth = std::max(deviceWidth, static_cast<int>(deviceText(r).size()));
            useWidth = std::max(useWidth, static_cast<int>(useText(r).size()));
        }
        std::printf("%4s  %-*s  %-4s  %-*s  %s\n", "PORT", deviceWidth, "DEVICE", "KIND", useWidth, "IN USE",
                    "ADAPTER");
        for (const auto& r : ports)
            std::printf("%4d  %-*s  %-4s  %-*s  %s\n", r.number, deviceWidth, deviceText(r).c_str(), r.kind.c_str(),
                        useWidth, useText(r).c_str(), AdapterText(r).c_str());
    }
    // A failed write, e.g. to a closed pipe, shows up only at the final flush or in the error
    // flag, so both are checked before reporting success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitOk : OutputFailed("ports");
}

}  // namespace vt8::cli
