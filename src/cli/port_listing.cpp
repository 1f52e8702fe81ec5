/*
 * Gives the port map that ties COM numbers to devices and one readable line about a serial port's
 * adapter.
 */
#include "cli/port_listing.h"

#include <cstdlib>

#include "platform/config_store.h"
#include "platform/paths.h"

namespace vt8::cli {

// An empty dataDir means the configured data directory, or AppDataDirectory when none is
// configured; the environment variable's value goes to loadPortMap with it.
platform::PortMap UsersPortMap(std::string dataDir, std::vector<std::string>& problems) {
    if (dataDir.empty()) {
        platform::ConfigStore config(platform::ConfigFilePath());
        dataDir = config.ReadDataDirectory().value_or(platform::AppDataDirectory());
    }
    return platform::loadPortMap(dataDir, std::getenv(platform::kPortsEnvironmentVariable), problems);
}

std::string AdapterText(const platform::SerialPortRecord& r) {
    // Manufacturer and product are joined with a space, usbId and serial go in parentheses after
    // them, and the driver is used only when all four are empty.
    std::string text = r.manufacturer;
    if (!r.product.empty()) text += (text.empty() ? "" : " ") + r.product;
    std::string details = r.usbId;
    if (!r.serial.empty()) details += (details.empty() ? "" : ", ") + std::string("serial ") + r.serial;
    if (!details.empty()) text += (text.empty() ? "" : " ") + ("(" + details + ")");
    if (text.empty()) text = r.driver;
    return text;
}

}  // namespace vt8::cli
