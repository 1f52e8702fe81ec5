/*
 * Builds a Program around two memory ports and a fake host, and gives tests the steps of the real
 * event loop. SetMode reopens both channels for a protocol. Arrive feeds bytes to a port and runs
 * the data event. Wait moves the clock on and ticks both channels. Each entry the program logs
 * lands in `logged` through onLogged, and the query helpers read it back.
 */
#include "support/link_fixture.h"

#include "core/link/channel.h"
#include "core/link/port_events.h"

namespace vt8::test {

Bytes VariableFrame(const Bytes& user) {
    // The length byte holds the user size modulo 256. The sum wraps the same way: user bytes
    // {0xF0, 0x20} give a check byte of 0x10.
    const auto l = static_cast<uint8_t>(user.size());
    Bytes f{0x68, l, l, 0x68};
    uint8_t sum = 0;
    for (uint8_t b : user) {
        f.push_back(b);
        sum = static_cast<uint8_t>(sum + b);
    }
    f.push_back(sum);
    f.push_back(0x16);
    return f;
}

Bytes FixedFrame(uint8_t a1, uint8_t a2) {
    // The check byte wraps like the variable frame's sum, so 0x80 and 0x90 give 0x10.
    return {0x10, a1, a2, static_cast<uint8_t>(a1 + a2), 0x16};
}

LinkTest::LinkTest() {
    prog.host = &host;
    prog.com1.pCp = &port1;
    prog.com2.pCp = &port2;
    prog.onLogged = [this](const T_Telegramm& te) { logged.push_back(te); };
    // The list is sized before the indexed assignments below so that they stay in range.
    prog.av.TxtList.resize(1300);
    prog.av.TxtList[481] = "Port %d closed";
    prog.av.TxtList[1137] = "No port chosen";
    prog.av.TxtList[1202] = "Log file error";
    prog.av.TxtList[1208] = "Port %d cannot be opened";
    prog.com1.bp.baud = 9600;
    prog.com2.bp.baud = 9600;
    SetMode(2);
}

void LinkTest::SetMode(int prot) {
    // The channels are closed before the mode changes so that OpenAllChannels opens them afresh
    // for the new protocol.
    CloseAllChannels(prog);
    prog.ap.prot = prot;
    prog.com1.bp.cnr = 1;
    prog.com2.bp.cnr = 2;
    OpenAllChannels(prog);
    // The line interface counts as parameterised: these tests watch what
    // arrives, and the engine's own frames would only be in the way.
    prog.com1.se.pdmstrt = 0;
    // Clearing after the reopen drops whatever the reopen logged or posted, so each test sees only
    // its own traffic.
    logged.clear();
    host.takePosted();
}

void LinkTest::Arrive(T_ComVar& c, const Bytes& bytes, uint8_t lineErrors) {
    // Any channel other than com1 is treated as com2.
    MemoryPort& port = &c == &prog.com1 ? port1 : port2;
    port.receive(bytes, lineErrors);
    OnReceivedData(prog, c);
}

void LinkTest::Wait(uint32_t ms) {
    host.advance(ms);
    ChannelTick(prog, prog.com1);
    ChannelTick(prog, prog.com2);
}

std::vector<int> LinkTest::Stats() const {
    std::vector<int> s;
    for (const T_Telegramm& te : logged) s.push_back(te.stat);
    return s;
}

std::vector<int> LinkTest::Lengths() const {
    std::vector<int> s;
    for (const T_Telegramm& te : logged) s.push_back(te.lg);
    return s;
}

std::vector<T_Telegramm> LinkTest::Entries(uint8_t stat) const {
    std::vector<T_Telegramm> s;
    for (const T_Telegramm& te : logged)
        if (te.stat == stat) s.push_back(te);
    return s;
}

int LinkTest::EngineSteps() {
    int n = 0;
    // takePosted empties the host's queue, so the count covers only what was posted since the last
    // call or SetMode.
    for (const FakeHost::Posted& m : host.takePosted())
        if (m.message == HostMessage::EngineStep) ++n;
    return n;
}

}  // namespace vt8::test
