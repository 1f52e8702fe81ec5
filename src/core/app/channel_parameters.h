#pragma once
// The rules of the channel parameter dialogs that do not depend on a window:
// which dialog a protocol mode uses, the port list, a typed port number, the
// proposed lock time of the line interface, the forced line bits, and putting
// confirmed parameters into effect (channel closed, a pause for the line,
// channel initialised and reopened).
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/program.h"

namespace vt8 {

enum class ChannelDialogKind { None, Direct, Interface };

// Modes 0 and 1 talk to a line interface, mode 2 is the line itself; the
// terminal and programming-device modes have no such dialog.
ChannelDialogKind ChannelDialogFor(int32_t prot);

// The highest port number the port box accepts.
constexpr int32_t kMaxTypedPort = 5000;

// The port numbers the port box lists after its "no port" item: the ports
// found (av.ComNr), without the other channel's port; then this channel's
// port when it is set and not among them, so that confirming the dialog
// never drops it.
std::vector<int32_t> PortChoices(const Program& p, int channel);

// A port typed or chosen in the box: the number its text starts with (a
// device name may follow after a blank); 0 when the text does not start with
// a number or the number is above kMaxTypedPort.
int32_t PortFromText(std::string_view text);

// The lock time the line interface dialog proposes for a column:
// round((300 * (index + 20) + 1) / baud) - 1 for a receiver, + 1 for the
// sender; 10 when the baud is 0.
int32_t ProposedLockTime(int32_t baud, int32_t modulationIndex, bool sender);

// Without the option that makes them selectable (options entry 9) the
// direct line always runs with 8 data bits and 1 stop bit.
constexpr int kOptLineBitsSelectable = 9;
bool LineBitsSelectable(const Program& p);
void ForceLineBits(T_BetriebsPar& bp);

// Before the dialog opens: the ports are listed again when the program is
// offline or none were found.
void RefreshPortsForDialog(Program& p);

// Putting confirmed parameters into effect, in two steps so that the window
// keeps running through the pause. BeginChannelSwitch closes the channel
// with its old parameters, puts the new ones in and returns the pause in ms
// the line needs (180000 / old baud + 500); FinishChannelSwitch, after the
// pause, initialises the channel and applies the online or offline state
// again, which reopens the ports when online.
uint32_t BeginChannelSwitch(Program& p, int channel, const T_BetriebsPar& neu);
void FinishChannelSwitch(Program& p, int channel);

// The link test window: the number of options it shows (catalogue text 1296,
// at most 12) and the text of option i.
constexpr int kLinkTestCountText = 1296;
constexpr int kLinkTestFirstOptionText = 1297;
int LinkTestOptionCount(const TextList& texts);

}  // namespace vt8
