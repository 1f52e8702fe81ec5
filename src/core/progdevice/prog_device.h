#pragma once
// The programming device's state while its window is open: the receive ring,
// the memory image, the address range last entered, the error flag and the
// log the window shows.
#include <functional>
#include <string>
#include <vector>

#include "core/progdevice/fwp_image.h"
#include "core/progdevice/receive_ring.h"

namespace vt8 {

// The window's log (memo). Hosts watch it through the two hooks: the window
// mirrors it, the command line prints each line as it comes.
struct ProgLog {
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;
    std::function<void()> onClear;
};

struct ProgDevice {
    ProgRing ring;
    FwpImage image;
    std::string rangeText = "E800-EFFF";
    bool error = false;     // set by every failure of the running command
    std::string lblAdr;     // heading over the dump
    std::string lblSp;      // image description
    ProgLog log;
    // True where no event loop moves received bytes into the ring (command
    // line, tests): the waits then read channel 1's port themselves. The
    // window leaves it false and feeds the ring through ProgReceive.
    bool pollsPort = false;
};

// The receive path of channel 1 in mode 4: a block read from the port.
void ProgReceive(ProgDevice& d, const uint8_t* block, size_t n);

// Log lines: the time of day ("hh:mm:ss,zzz"), two blanks and the text.
// LogError also sets the error flag.
struct Program;
void LogLine(Program& p, ProgDevice& d, const std::string& text);
void LogError(Program& p, ProgDevice& d, const std::string& text);
// A line without a time (dump lines, the closing empty line).
void AddMemoLine(ProgDevice& d, const std::string& text);
void ClearMemo(ProgDevice& d);

}  // namespace vt8
