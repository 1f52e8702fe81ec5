/*
 * Turns --port or --com into a device path, reporting which one is missing or doubled.
 */
#include "cli/port_option.h"

#include <cstdlib>
#include <vector>

#include "platform/paths.h"
#include "platform/port_map.h"

namespace vt8::cli {

// A device is returned as given without any lookup. A COM number is looked up in the map from
// AppDataDirectory and the environment variable; that map's problems are discarded, and only a
// missing device is reported.
std::string PortDevice(const std::string& device, int com, std::string& error) {
    if (!device.empty() && com > 0) {
        error = "give either --port or --com, not both";
        return {};
    }
    if (!device.empty()) return device;
    if (com <= 0) {
        error = "no port given (--port DEVICE or --com NUMBER)";
        return {};
    }
    std::vector<std::string> problems;
    const platform::PortMap map = platform::loadPortMap(platform::AppDataDirectory(),
                                                        std::getenv(platform::kPortsEnvironmentVariable), problems);
    const std::string path = map.device(com);
    if (path.empty()) error = "COM " + std::to_string(com) + " has no device";
    return path;
}

}  // namespace vt8::cli
