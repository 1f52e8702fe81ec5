/*
 * Parses the line options of monitor and record into SessionOptions. A channel's port is set
 * either as a number or as a device path: a device stores an absolute path and sets com to -1,
 * while a number clears the device. Positional device words fill the first channel not yet set.
 * Later, PortNumberForDevice finds the port number for each device, by exact match or through
 * symbolic links, else the lowest free number. ChoiceMessage turns the line choice's refusals back
 * into option wording.
 */
#include "cli/line_options.h"

#include <cctype>
#include <filesystem>

#include "cli/options.h"
#include "core/foundation/conversions.h"
#include "core/foundation/shown_text.h"
#include "core/link/channel.h"

namespace vt8::cli {

namespace fs = std::filesystem;

const char* const kLineOptionsHelp =
    "  DEVICE               the port of channel 1 (a second DEVICE: channel 2), e.g. /dev/ttyUSB0;\n"
    "                       a channel not named then has no port in this run\n"
    "  --com1 N|DEVICE      channel 1's port: a port number (0 = not used) or a device path\n"
    "  --com2 N|DEVICE      (a bare name such as ttyUSB0 is /dev/ttyUSB0), which is mapped to\n"
    "                       a port number for this run\n"
    "  --port N=DEVICE      port number N is DEVICE (repeatable; adds to VANTOR8_PORTS)\n"
    "Line settings for this run, for the channels given a port here (else both):\n"
    "  --baud N             bit rate: one of the baud list (50 .. 38400)\n"
    "  --parity P           none, even, odd, mark or space\n"
    "  --data-bits N        5..8\n"
    "  --stop-bits N        1 or 2\n"
    "  --emulate ROLE       off, central or outstation (the station emulator)\n"
    "  --stations LIST      station numbers 1..127, up to 15, e.g. 3,5,17\n"
    "  --station-byte on|off\n"
    "                       telegrams carry the station byte\n"
    "  --hd 2|4|6           Hamming distance of the check bits (modes 0 and 1)\n"
    "  --mode N             protocol mode: 0 (8-FW PCM), 1 (8-FW DPDM), 2 (direct)\n"
    "  --traffic T          spontaneous or polling\n"
    "  --save-sete FILE     once online, write the resulting send definition file (.se8)\n"
    "  --no-status          no status line on a terminal\n";

namespace {

// Any slash makes the word a path, relative ones such as "./ttyS0" included.
bool LooksLikeDevice(const std::string& v) { return v.find('/') != std::string::npos; }

// A device's name without its folder, as a service instance names it
// (ttyUSB0): a serial port's name, or any device of /dev.
bool LooksLikeDeviceName(const std::string& v) {
    // A word starting with a digit is left to be read as a port number. A name beginning with
    // "tty" counts without a check; any other name counts only when /dev/NAME exists.
    if (v.empty() || v == "." || v == ".." || std::isdigit(static_cast<unsigned char>(v[0])) ||
        v.find('/') != std::string::npos)
        return false;
    std::error_code ec;
    return v.starts_with("tty") || fs::exists("/dev/" + v, ec);
}

std::string Absolute(const std::string& device) {
    std::error_code ec;
    const fs::path p = fs::absolute(device, ec);
    // If the absolute path cannot be formed, the word is kept as given. Otherwise "." and ".."
    // parts are removed: with the current folder /home/u, "dev/../x" becomes "/home/u/x".
    return ec ? device : p.lexically_normal().string();
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path c = fs::canonical(path, ec);
    // Resolves symbolic links; a path that cannot be resolved, such as a missing device, gives the
    // empty string.
    return ec ? std::string() : c.string();
}

}  // namespace

bool LineOption(Options& o, SessionOptions& s, bool& failed) {
    int32_t n = 0;
    int index = 0;
    if (o.is("--com1") || o.is("--com2")) {
        const int ch = o.is("--com1") ? 0 : 1;
        // The option's own word is kept for the error message below.
        const std::string name = o.word();
        std::string v;
        if (!o.value(v)) {
            failed = true;
        } else if (LooksLikeDevice(v) || LooksLikeDeviceName(v)) {
            // com -1 marks the channel's port as given by a device, to be mapped to a number
            // later.
            s.device[ch] = LooksLikeDevice(v) ? Absolute(v) : "/dev/" + v;
            s.com[ch] = -1;
        } else if (const auto number = NumberInRange(v, 0, kMaxComNumber)) {
            s.com[ch] = *number;
            s.device[ch].clear();
        } else {
            o.fail(name + ": '" + ShownName(v, 60) + "' is neither a port number in 0.." +
                   std::to_string(kMaxComNumber) + " nor a device");
            failed = true;
        }
        return true;
    }
    // n is shared by all the numeric options. The lambda returns true even when the value fails,
    // because the word was still one of these options.
    auto number = [&](int32_t low, int32_t high, std::optional<int32_t>& into) {
        if (!o.number(low, high, n)) failed = true;
        else into = n;
        return true;
    };
    // The range is wide on purpose; the value is checked against the baud list later.
    if (o.is("--baud")) return number(1, 10000000, s.line.baud);  // checked against the baud list later
    if (o.is("--data-bits")) return number(5, 8, s.line.dataBits);
    if (o.is("--stop-bits")) return number(1, 2, s.line.stopBits);
    if (o.is("--mode")) return number(0, 2, s.mode.prot);
    if (o.is("--hd")) {
        // Checked by the line choice, which names the distances it knows.
        if (!o.number(0, 100, n)) failed = true;
        else s.line.hd = n;
        return true;
    }
    if (o.is("--station-byte")) {
        bool on = true;
        if (!o.onOff(on)) failed = true;
        else s.line.stationByte = on;
        return true;
    }
    if (o.is("--parity")) {
        // The records' order: 0 none, 1 odd, 2 even, 3 mark, 4 space.
        if (!o.choice({"none", "odd", "even", "mark", "space"}, index)) failed = true;
        else s.line.parity = index;
        return true;
    }
    if (o.is("--emulate")) {
        if (!o.choice({"off", "central", "outstation"}, index)) failed = true;
        else s.line.function = index;
        return true;
    }
    if (o.is("--traffic")) {
        if (!o.choice({"spontaneous", "polling"}, index)) failed = true;
        else s.mode.vka = index;
        return true;
    }
    if (o.is("--stations")) {
        std::string v;
        if (!o.value(v)) failed = true;
        else s.line.stations = v;
        return true;
    }
    if (o.is("--save-sete")) {
        if (!o.value(s.saveSendDefFile)) failed = true;
        return true;
    }
    if (o.is("--no-status")) {
        s.statusLine = false;
        return true;
    }
    // The word is no line option, so the caller goes on to try its other options.
    return false;
}

bool DeviceWord(const char* command, const std::string& word, SessionOptions& s) {
    for (int ch = 0; ch < 2; ++ch) {
        // A channel counts as taken when it has a device or a port number of 0 or more. For
        // example, "--com1 3 /dev/ttyS1" gives the device to channel 2.
        if (!s.device[ch].empty() || s.com[ch] >= 0) continue;
        s.device[ch] = Absolute(word);
        s.positionalDevices = true;
        return true;
    }
    Fail(command, "'" + word + "': both channels have their port already", kExitUsage);
    return false;
}

int PortNumberForDevice(const platform::PortMap& map, const std::string& device) {
    // An exact entry in the map wins. A result of 0 means the map has no exact entry, and the loop
    // then compares resolved paths.
    if (const int n = map.number(device)) return n;
    const std::string real = Canonical(device);
    int free = 0;
    // Remembers the lowest unmapped number while scanning. For example, with 1=/dev/ttyUSB0, a
    // device linking to ttyUSB0 gives 1; with numbers 1 and 2 mapped and 3 free, an unknown device
    // gives 3.
    for (int n = 1; n <= platform::kMaxPortNumber; ++n) {
        const std::string mapped = map.device(n);
        if (mapped.empty()) {
            if (free == 0) free = n;
            continue;
        }
        // When the device itself cannot be resolved, no link match is possible, and the lowest
        // free number is used.
        if (!real.empty() && Canonical(mapped) == real) return n;
    }
    return free;
}

std::string ChoiceMessage(ChoiceError e, const Program& p, const SessionOptions& s, int channel) {
    switch (e) {
        case ChoiceError::Baud: {
            std::string list;
            for (int32_t b : BaudList(p.av.TxtList)) list += (list.empty() ? "" : ", ") + std::to_string(b);
            return "--baud: " + std::to_string(s.line.baud.value_or(0)) + " is not one of " + list;
        }
        case ChoiceError::PortTaken:
            // channel is 1-based, so 3 - channel names the other one: channel 1 gives 2.
            return "--com" + std::to_string(channel) + ": the port is channel " + std::to_string(3 - channel) +
                   "'s already";
        case ChoiceError::Stations:
            return "--stations: '" + s.line.stations.value_or("") +
                   "' is not a list of 1 to 15 station numbers in 1..127";
        case ChoiceError::Port: return "--com" + std::to_string(channel) + ": no such port number";
        case ChoiceError::Parity: return "--parity: none, even, odd, mark or space";
        case ChoiceError::DataBits: return "--data-bits: 5..8";
        case ChoiceError::StopBits: return "--stop-bits: 1..2";
        case ChoiceError::Function: return "--emulate: off, central or outstation";
        case ChoiceError::Hd: return "--hd: " + std::to_string(s.line.hd.value_or(0)) + " is not 2, 4 or 6";
        case ChoiceError::Mode: return "--mode: 0..2";
        case ChoiceError::Traffic: return "--traffic: spontaneous or polling";
        case ChoiceError::None: break;
    }
    // ChoiceError::None has no message, so it gives the empty string.
    return {};
}

}  // namespace vt8::cli
