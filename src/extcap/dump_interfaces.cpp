/*
 * Writes vantor8dump's answers to Wireshark's extcap queries and maps an interface name back to
 * its port. InterfaceLines, DltLines and ConfigLines each return complete text lines of
 * brace-delimited fields. Free text in a display field first passes through ExtcapText.
 * ConfigWriter numbers the dialog's args in the order they are added and ties each value line to
 * the arg added last, so a value must follow its arg. FindInterface accepts the demo's name and
 * the port names InterfaceLines produces, but only for ports that still have a device in the map.
 */
#include "extcap/dump_interfaces.h"

#include "cli/port_listing.h"
#include "core/foundation/conversions.h"
#include "extcap/control_pipe.h"
#include "extcap/dump_request.h"

namespace vt8::dump {

namespace {

// The display of a port is its number and device, followed by the adapter text after a comma when
// cli::AdapterText gives one.
std::string PortDisplay(const platform::SerialPortRecord& r) {
    std::string text = "Vantor8 port " + std::to_string(r.number) + ": " + r.device;
    if (const std::string adapter = cli::AdapterText(r); !adapter.empty()) text += ", " + adapter;
    return text;
}

// One "arg" line and its values; the number is the arg's place in the dialog.
class ConfigWriter {
public:
    void arg(const std::string& call, const std::string& display, const std::string& type,
             const std::string& tooltip, const std::string& group, const std::string& extra = {}) {
        // number_ starts at -1, so the first arg is 0. For a serial port --baud is 0, --parity is
        // 1 and --log ends up as 11; the demo's --log is 0.
        ++number_;
        out_ += "arg {number=" + std::to_string(number_) + "}{call=" + call + "}{display=" + display +
                "}{tooltip=" + tooltip + "}{type=" + type + "}" + extra + "{group=" + group + "}\n";
    }
    void value(const std::string& value, const std::string& display, bool isDefault) {
        // Only the display goes through ExtcapText; the value text goes in as given.
        out_ += "value {arg=" + std::to_string(number_) + "}{value=" + value + "}{display=" + ExtcapText(display) +
                "}{default=" + (isDefault ? "true" : "false") + "}\n";
    }
    const std::string& lines() const { return out_; }

private:
    int number_ = -1;
    std::string out_;
};

}  // namespace

std::optional<DumpInterface> FindInterface(const std::string& name, const platform::PortMap& map) {
    if (name == kDemoInterface) return DumpInterface{name, 0, {}};
    const std::string prefix = kPortInterfacePrefix;
    if (!name.starts_with(prefix)) return std::nullopt;
    // The part after the prefix must be a number from 1 to kMaxPortNumber, so "vantor8-port33"
    // means port 33. A number without a device in the map is refused like a foreign name.
    const auto number = NumberInRange(name.substr(prefix.size()), 1, platform::kMaxPortNumber);
    if (!number || map.device(*number).empty()) return std::nullopt;
    return DumpInterface{name, *number, map.device(*number)};
}

std::string ExtcapText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Braces delimit extcap fields, so they become parentheses. Characters below 0x20 and DEL
        // are dropped, while bytes from 0x80 on, as in UTF-8 text, pass through.
        if (c == '{') out += '(';
        else if (c == '}') out += ')';
        else if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}

std::string InterfaceLines(const std::vector<platform::SerialPortRecord>& ports, const char* version) {
    std::string out = "extcap {version=" + std::string(version) + "}{display=Vantor8 8-FW telecontrol links}\n";
    out += "interface {value=" + std::string(kDemoInterface) + "}{display=Vantor8 demo link (built in, no hardware)}\n";
    for (const auto& r : ports)
        out += "interface {value=" + std::string(kPortInterfacePrefix) + std::to_string(r.number) +
               "}{display=" + ExtcapText(PortDisplay(r)) + "}\n";
    out += "control {number=" + std::to_string(kControlLog) +
           "}{type=button}{role=logger}{display=Log}{tooltip=The capture's port, line settings and frame counts}\n";
    return out;
}

std::string DltLines() {
    return "dlt {number=" + std::to_string(kLinkTypeSerial) +
           "}{name=RTAC_SERIAL}{display=Serial line events (8-FW frames)}\n";
}

std::string ConfigLines(const DumpInterface& interface, const std::vector<int32_t>& bauds,
                        const std::vector<platform::SerialPortRecord>& ports) {
    ConfigWriter w;
    // Only a serial port gets the line, protocol and emulator options; the demo's dialog holds the
    // log file alone.
    if (interface.port != 0) {
        w.arg("--baud", "Baud rate", "selector", "Bit rate of the line (direct mode; a line interface takes 38400)",
              "Line");
        for (int32_t b : bauds) w.value(std::to_string(b), std::to_string(b), b == kDefaultBaud);
        w.arg("--parity", "Parity", "selector", "Parity of the line", "Line");
        static const char* const parities[] = {"none", "odd", "even", "mark", "space"};
        // kDefaultParity is compared with the index into this list. The other selectors compare
        // their default with the value each line offers.
        for (int i = 0; i < 5; ++i) w.value(parities[i], parities[i], i == kDefaultParity);
        w.arg("--data-bits", "Data bits", "selector", "Data bits of a character", "Line");
        for (int i = 5; i <= 8; ++i) w.value(std::to_string(i), std::to_string(i), i == kDefaultDataBits);
        w.arg("--stop-bits", "Stop bits", "selector", "Stop bits of a character", "Line");
        for (int i = 1; i <= 2; ++i) w.value(std::to_string(i), std::to_string(i), i == kDefaultStopBits);
        w.arg("--com2", "Second port (channel 2)", "selector",
              "A second port captured as channel 2, with the same settings (direct mode)", "Line");
        w.value("0", "none", true);
        // The interface's own port is not offered as channel 2, and "0" (none) is the default.
        for (const auto& r : ports)
            if (r.number != interface.port)
                w.value(std::to_string(r.number), std::to_string(r.number) + ": " + r.device, false);

        w.arg("--mode", "Protocol mode", "selector", "How the port meets the line", "Protocol");
        w.value("2", "2: direct (the port is the line)", kDefaultMode == 2);
        w.value("1", "1: 8-FW DPDM through a line interface", kDefaultMode == 1);
        w.value("0", "0: 8-FW PCM through a line interface", kDefaultMode == 0);
        w.arg("--hd", "Hd check bits", "selector", "Hamming distance of the check bits (modes 0 and 1)", "Protocol");
        for (int hd : {2, 4, 6}) w.value(std::to_string(hd), "Hd " + std::to_string(hd), hd == kDefaultHd);
        // A boolean arg has no value lines, so its default goes into the arg's own fields.
        w.arg("--station-byte", "Station byte", "boolean", "Telegrams carry the station byte", "Protocol",
              std::string("{default=") + (kDefaultStationByte ? "true" : "false") + "}");

        w.arg("--emulate", "Emulator role", "selector",
              "Listen only never transmits; a role answers and sends as that station does", "Emulator");
        w.value("off", "Listen only (never transmits)", kDefaultFunction == 0);
        w.value("central", "Central station", kDefaultFunction == 1);
        w.value("outstation", "Outstation", kDefaultFunction == 2);
        w.arg("--traffic", "Traffic", "selector", "Traffic of the emulated station", "Emulator");
        w.value("spontaneous", "spontaneous", kDefaultTraffic == 0);
        w.value("polling", "polling", kDefaultTraffic == 1);
        // The validation admits numbers separated by blanks, commas or semicolons, such as
        // "3,5,17" or "3 5;17".
        w.arg("--stations", "Stations", "string", "Emulated station numbers 1..127, up to 15, e.g. 3,5,17",
              "Emulator", std::string("{default=") + kDefaultStations + "}{validation=^[0-9]+([ ,;]+[0-9]+)*$}");
    }
    w.arg("--log", "Program's log", "fileselect",
          "Also keep the program's own log of the capture in this file (.lg8); empty: none", "Log",
          "{mustexist=false}");
    return w.lines();
}

}  // namespace vt8::dump
