#pragma once
// The link fixture with the sender running: ticks of 60 ms on the fake
// clock, the host's one-shot timers and engine messages handed to the engine
// as a main loop would, and helpers for send definitions.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/link/channel.h"
#include "core/link/send_engine.h"
#include "core/foundation/status_codes.h"
#include "support/link_fixture.h"

namespace vt8::test {

class SendTest : public LinkTest {
protected:
    SendTest() {
        // The sender's short waits read the clock until it has moved on.
        host.clock.setReadStep(1);
        // A fired timer's engine message runs at once, as on a main loop.
        host.onTimer = [this](uint32_t id, intptr_t tag) {
            OnSenderTimer(prog, id, tag);
            Dispatch();
        };
        prog.onLogged = [this](const T_Telegramm& te) {
            logged.push_back(te);
            loggedTick.push_back(prog.av.Tick);
            loggedMs.push_back(host.clock.elapsedMs());
        };
    }

    void SetMode(int prot) {
        LinkTest::SetMode(prot);
        loggedTick.clear();
        loggedMs.clear();
    }

    // Runs what the engine posted, as the host's main loop would.
    void Dispatch() {
        for (const FakeHost::Posted& m : host.takePosted()) {
            if (m.message == HostMessage::EngineStep)
                RunEngineMessage(prog, m.wParam);
            else if (m.message == HostMessage::ListProgress)
                progress.push_back(m.wParam);
        }
    }

    // One tick: time passes (timers fire at their own moments), messages run,
    // both channels step, the tick count moves on.
    void Tick() {
        host.advance(60);
        Dispatch();
        ChannelTick(prog, prog.com1);
        ChannelTick(prog, prog.com2);
        ++prog.av.Tick;
        Dispatch();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }

    // Telegram slot n set up to send once on channel 1: an ordinary type with
    // its length class, data bytes and data kind.
    T_SeTe& Telegram(int slot, int typ, int lg, std::initializer_list<uint8_t> bytes, int da = 1,
                     uint16_t tnr = 300) {
        T_SeTe& t = prog.seTe.te[slot - 1];
        t.def.obj.typ = static_cast<int8_t>(typ);
        t.def.obj.lg = static_cast<uint8_t>(lg);
        t.def.obj.da = static_cast<uint8_t>(da);
        t.def.obj.tnr = tnr;
        std::fill(std::begin(t.def.obj.b), std::end(t.def.obj.b), 0);
        std::copy(bytes.begin(), bytes.end(), t.def.obj.b);
        t.def.send = 2;
        t.def.anzT = 1;
        t.def.wzt = 0;
        t.def.stat = 1;
        return t;
    }

    // Telegrams and events the channel's sender logged (direction ek).
    std::vector<T_Telegramm> Sent(int ek = 2) const {
        std::vector<T_Telegramm> out;
        for (const T_Telegramm& te : logged)
            if (te.ek == ek && te.ta != kTaLineState && te.ta != kTaMessage) out.push_back(te);
        return out;
    }

    // Tick count and clock of each entry of `logged` when it was logged.
    std::vector<uint32_t> loggedTick;
    std::vector<uint64_t> loggedMs;
    std::vector<intptr_t> progress;  // list slots that reported a pass

    static Bytes FrameOf(const T_Telegramm& te) {
        return Bytes(te.b, te.b + std::clamp<int>(te.lg, 0, sizeof te.b));
    }
};

}  // namespace vt8::test
