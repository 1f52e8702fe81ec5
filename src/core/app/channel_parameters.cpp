/*
 * Helpers behind the channel dialog: which dialog a protocol mode gets, the ports a channel may
 * pick, a typed port number, proposed lock times and a parameter switch. A switch takes two calls.
 * BeginChannelSwitch closes the port, stores the new parameters and returns a delay computed from
 * the old baud rate. FinishChannelSwitch then reopens the channel and reapplies the online state.
 */
#include "core/app/channel_parameters.h"

#include <algorithm>
#include <cmath>

#include "core/app/online_state.h"
#include "core/foundation/protocol_mode.h"
#include "core/link/channel.h"
#include "core/link/link_test.h"

namespace vt8 {

ChannelDialogKind ChannelDialogFor(int32_t prot) {
    if (IsInterfaceMode(prot)) return ChannelDialogKind::Interface;
    if (IsDirectMode(prot)) return ChannelDialogKind::Direct;
    return ChannelDialogKind::None;
}

std::vector<int32_t> PortChoices(const Program& p, int channel) {
    const T_ComVar& own = channel == 2 ? p.com2 : p.com1;
    const T_ComVar& other = channel == 2 ? p.com1 : p.com2;
    std::vector<int32_t> numbers;
    // AnzCom is clamped to the size of ComNr. Numbers of 0 or less, the other channel's port and
    // duplicates are dropped. The channel's own port is appended even when it was not found.
    const int found = std::clamp<int32_t>(p.av.AnzCom, 0, static_cast<int32_t>(std::size(p.av.ComNr)));
    for (int i = 0; i < found; ++i) {
        const int32_t n = p.av.ComNr[i];
        if (n <= 0 || (other.bp.cnr != 0 && n == other.bp.cnr)) continue;
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    const int32_t current = own.bp.cnr;
    if (current > 0 && std::find(numbers.begin(), numbers.end(), current) == numbers.end())
        numbers.push_back(current);
    return numbers;
}

int32_t PortFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    int64_t n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        n = n * 10 + (text[i] - '0');
        // Returns before overflow. Leading spaces are skipped: "7 " gives 7, while "7x" and ""
        // give 0.
        if (n > kMaxTypedPort) return 0;
        ++i;
    }
    if (i == start) return 0;
    if (i < text.size() && text[i] != ' ') return 0;  // "7x" is no port
    return static_cast<int32_t>(n);
}

int32_t ProposedLockTime(int32_t baud, int32_t modulationIndex, bool sender) {
    if (baud <= 0) return 10;
    // At 9600 baud, index 0, for a sender: 6001/9600 = 0.625, which rounds to 1, plus 1 gives 2.
    const double t = std::nearbyint((300.0 * (modulationIndex + 20) + 1) / baud);  // halves to even
    return static_cast<int32_t>(t) + (sender ? 1 : -1);
}

bool LineBitsSelectable(const Program& p) { return p.einst.opt[kOptLineBitsSelectable]; }

void ForceLineBits(T_BetriebsPar& bp) {
    bp.data = 8;
    bp.stop = 1;
}

void RefreshPortsForDialog(Program& p) {
    if (!p.einst.online || p.av.AnzCom == 0) EnumeratePorts(p);
}

uint32_t BeginChannelSwitch(Program& p, int channel, const T_BetriebsPar& neu) {
    T_ComVar& c = *p.Channel(channel);
    const int32_t oldBaud = LineBaud(c.bp);
    CloseChannel(p, c);  // with the parameters the port was opened with
    c.bp = neu;
    // At 9600 baud: 180000/9600 = 18, plus 500 gives 518.
    return static_cast<uint32_t>(180000 / oldBaud + 500);
}

void FinishChannelSwitch(Program& p, int channel) {
    T_ComVar& c = *p.Channel(channel);
    InitChannel(p, c);
    ApplyOnlineState(p);
}

int LinkTestOptionCount(const TextList& texts) {
    return std::clamp(TextInt(texts, kLinkTestCountText, 0), 0, kLinkTestOptions);
}

}  // namespace vt8
