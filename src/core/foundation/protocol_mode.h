#pragma once
// The protocol mode (T_AllgPar.prot): how the ports are used. Modes 0 and 1
// talk to a line interface on channel 1; mode 2 uses each channel's port as
// the line itself; modes 3 and 4 exist only while their tool window is open
// and are never stored.
#include <cstdint>

namespace vt8 {

// Unscoped, so that the stored int32_t field compares with and takes a mode
// as it stands.
enum ProtocolMode : int32_t {
    kModePcm = 0,         // "8-FW PCM", line interface
    kModeDpdm = 1,        // "8-FW DPDM", line interface
    kModeDirect = 2,      // FT1.2 frames on each channel's own port
    kModeTerminal = 3,    // the terminal tool window
    kModeProgDevice = 4,  // the programming-device tool window
};

constexpr bool IsInterfaceMode(int32_t prot) { return prot == kModePcm || prot == kModeDpdm; }
constexpr bool IsDirectMode(int32_t prot) { return prot == kModeDirect; }
constexpr bool IsToolMode(int32_t prot) { return prot == kModeTerminal || prot == kModeProgDevice; }
// The modes a file may hold.
constexpr bool IsStoredMode(int32_t prot) { return prot >= kModePcm && prot <= kModeDirect; }

}  // namespace vt8
