/*
 * Builds the port listing. For each mapped port number whose device exists, it resolves the device
 * through links, classifies it as a pty or by its node name, adds driver and USB facts from sysfs,
 * and marks it in use. A port counts as in use when some process holds it open or when a live UUCP
 * lock file names it. The /proc scan runs once per listing, into a multimap from device path to
 * "comm (pid N)", and each record looks up its resolved path there. Every root comes from
 * SystemRoots, so the listing can run against a fake tree.
 */
#include "platform/serial_port_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/available_ports.h"

namespace vt8::platform {

namespace {

namespace fs = std::filesystem;

// Sysfs attributes are one short line; a longer one is cut.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // getline has already dropped the newline. The cut to 200 characters comes first, then
    // trailing blanks and CRs are removed, then control characters become spaces, so "FT232R\tUSB"
    // reads "FT232R USB".
    if (line.size() > 200) line.resize(200);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    for (char& ch : line)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    return line;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path c = fs::canonical(path, ec);
    // If the path cannot be resolved, e.g. because a link dangles, the path as given is kept, so
    // the record still names a device.
    return ec ? path : c.string();
}

std::string KindOf(const std::string& name) {
    // The caller passes the resolved node's name, so a by-id link that resolves to ttyUSB0 counts
    // as "usb".
    if (name.starts_with("ttyS")) return "uart";
    if (name.starts_with("ttyUSB")) return "usb";
    if (name.starts_with("ttyACM")) return "acm";
    return "other";
}

bool IsPty(const std::string& realDevice) {
    struct stat st {};
    // A node that cannot be stat'ed is not a pty, and the caller falls back to KindOf.
    if (::stat(realDevice.c_str(), &st) != 0) return false;
    // Unix98 pty slaves have majors 136..143.
    const unsigned major = (static_cast<unsigned>(st.st_rdev) >> 8) & 0xFFF;
    return realDevice.starts_with("/dev/pts/") || (major >= 136 && major <= 143);
}

}  // namespace

void addSysfsFacts(const std::string& sysRoot, const std::string& ttyName, SerialPortRecord& r) {
    const fs::path tty = fs::path(sysRoot) / "class/tty" / ttyName;
    std::error_code ec;
    const fs::path device = fs::canonical(tty / "device", ec);
    // Without a device link there are no driver or USB facts, and those fields stay empty.
    if (ec) return;
    const fs::path driver = fs::read_symlink(device / "driver", ec);
    // The driver name is the last component of the driver link's target.
    if (!ec) r.driver = driver.filename().string();
    fs::path at = device;
    // Walks from the device up through at most six directories, stopping at the root. The first
    // directory with idVendor supplies every USB field and ends the search; if the device has none
    // but its parent does, one step up is enough.
    for (int up = 0; up < 6 && !at.empty() && at != at.root_path(); ++up, at = at.parent_path()) {
        if (!fs::exists(at / "idVendor", ec)) continue;
        const std::string vendor = ReadAttribute(at / "idVendor");
        const std::string product = ReadAttribute(at / "idProduct");
        // An empty product still gives "vendor:"; an empty vendor leaves usbId empty.
        if (!vendor.empty()) r.usbId = vendor + ":" + product;
        r.manufacturer = ReadAttribute(at / "manufacturer");
        r.product = ReadAttribute(at / "product");
        r.serial = ReadAttribute(at / "serial");
        return;
    }
}

namespace {

// The pty number a master descriptor serves ("tty-index:" of its fdinfo); -1 when unknown.
int PtyIndex(const fs::path& fdinfo) {
    std::ifstream in(fdinfo);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("tty-index:")) return std::atoi(line.c_str() + 10);
    // Also returned when the fdinfo file cannot be opened.
    return -1;
}

// Devices held open by processes we may look at: /proc/PID/fd links, read
// once. A process that holds a pty's master as well as its slave is the
// cable itself (vlink keeps its ends open), not a user of the port.
std::multimap<std::string, std::string> OpenDevices(const std::string& proc) {
    std::multimap<std::string, std::string> held;
    std::error_code ec;
    for (fs::directory_iterator pid(proc, ec), end; !ec && pid != end; pid.increment(ec)) {
        const std::string id = pid->path().filename().string();
        // Only entries made entirely of digits are processes; names such as "self" are skipped.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::vector<std::string> devices;
        std::vector<std::string> mastered;
        std::error_code fe;
        // A process whose fd folder cannot be read, e.g. for lack of permission, ends the inner
        // loop and contributes nothing.
        for (fs::directory_iterator fd(pid->path() / "fd", fe), fend; !fe && fd != fend; fd.increment(fe)) {
            std::error_code le;
            const std::string target = fs::read_symlink(fd->path(), le).string();
            if (le || !target.starts_with("/dev/")) continue;
            // A master opened through ptmx names no slave itself; its fdinfo gives the slave
            // index, which is recorded as /dev/pts/N.
            if (target == "/dev/ptmx" || target.starts_with("/dev/pts/ptmx")) {
                const int index = PtyIndex(pid->path() / "fdinfo" / fd->path().filename());
                if (index >= 0) mastered.push_back("/dev/pts/" + std::to_string(index));
            } else {
                devices.push_back(target);
            }
        }
        const std::string who = ReadAttribute(pid->path() / "comm") + " (pid " + id + ")";
        for (const std::string& d : devices)
            if (std::find(mastered.begin(), mastered.end(), d) == mastered.end()) held.emplace(d, who);
    }
    return held;
}

// A UUCP lock file "LCK..ttyUSB0" names the holder's pid; a stale one (its
// process gone) does not count.
std::string LockHolder(const SystemRoots& roots, const std::string& name) {
    for (const std::string& dir : roots.lockDirs) {
        // The lock folders are tried in order, and the first one with a live holder wins.
        const fs::path file = fs::path(dir) / ("LCK.." + name);
        std::ifstream in(file);
        long pid = 0;
        // Unreadable or non-numeric content, or a pid of 0 or less, skips this folder.
        if (!(in >> pid) || pid <= 0) continue;
        std::error_code ec;
        // Liveness is only whether /proc/PID exists under the given proc root.
        if (fs::exists(fs::path(roots.proc) / std::to_string(pid), ec))
            return "lock file " + file.string() + " (pid " + std::to_string(pid) + ")";
    }
    return {};
}

}  // namespace

std::vector<SerialPortRecord> listSerialPorts(const PortMap& map, const SystemRoots& roots) {
    std::vector<SerialPortRecord> list;
    // Scanned once, before the loop, rather than once per port.
    const std::multimap<std::string, std::string> held = OpenDevices(roots.proc);
    for (const int n : availablePorts(map)) {
        SerialPortRecord r;
        r.number = n;
        r.device = map.device(n);
        r.realDevice = Canonical(r.device);
        const std::string name = fs::path(r.realDevice).filename().string();
        // The pty test comes first, and a pty gets no sysfs facts.
        r.kind = IsPty(r.realDevice) ? "pty" : KindOf(name);
        if (r.kind != "pty") addSysfsFacts(roots.sys, name, r);
        // A process holding the device takes precedence over a lock file. If several processes
        // hold it, find returns one of them.
        if (const auto h = held.find(r.realDevice); h != held.end()) {
            r.inUse = true;
            r.user = h->second;
        } else if (std::string lock = LockHolder(roots, name); !lock.empty()) {
            r.inUse = true;
            r.user = lock;
        }
        list.push_back(std::move(r));
    }
    return list;
}

}  // namespace vt8::platform
