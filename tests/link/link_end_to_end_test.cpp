// Two programs over a virtual null-modem cable: channel 1 of one plays the
// central station, channel 2 of the other the outstation, each on the real
// serial port layer over its own pseudo-terminal, the two joined by a relay.
// Time runs on each program's fake clock; the bytes run through the kernel.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/telegram_fields.h"
#include "core/link/channel.h"
#include "core/link/emulator.h"
#include "core/link/link_test.h"
#include "core/link/port_events.h"
#include "core/link/send_engine.h"
#include "core/foundation/status_codes.h"
#include "platform/serial_port_io.h"
#include "support/fake_clock.h"
#include "support/pty_pair.h"

namespace vt8::test {
namespace {

using Bytes = std::vector<uint8_t>;

// One program with one channel on a pseudo-terminal.
struct Side {
    // Builds one program whose channel number `channel` runs on the serial port layer mapped to
    // `device`; fkt becomes the channel's function and vka the traffic mode, and the other
    // channel's number is cleared so that only this channel is opened.
    Side(const std::string& device, int channel, int fkt, int vka) {
        platform::PortMap map;
        // A map entry has the form number=device, so each Side's channel number points at its own
        // pseudo-terminal.
        map.apply(std::to_string(channel) + "=" + device, ',', "test");
        port = std::make_unique<platform::SerialPortIo>(map);
        // prog and host are members declared with initialisers and are built before this body
        // runs, so the program can be dereferenced here; port is assigned above because it needs
        // the map.
        Program& p = *prog;
        p.host = &host;
        host.clock.setReadStep(1);  // the sender's short waits read the clock
        // A fired one-shot timer goes straight to the sender; the engine steps it posts are run
        // later, in Serve.
        host.onTimer = [this](uint32_t id, intptr_t tag) { OnSenderTimer(*prog, id, tag); };
        p.onLogged = [this](const T_Telegramm& te) { logged.push_back(te); };
        // Sized so that indexed text lookups stay inside the list.
        p.av.TxtList.resize(1300);
        p.ap.prot = 2;
        p.ap.vka = vka;
        ch = p.Channel(channel);
        ch->pCp = port.get();
        ch->bp.baud = 9600;
        ch->bp.cnr = channel;
        ch->bp.fkt = fkt;
        // A one-entry station list that holds station 5.
        ch->bp.st = {{5}, 1};
        ch->bp.zykpt = 1;
        ch->bp.zykchk = 1000;
        p.Channel(3 - channel)->bp.cnr = 0;
    }

    // True only if opening all channels succeeded and this side's channel also reports its port
    // open.
    bool Open() { return OpenAllChannels(*prog) && ch->se.open; }

    // Polls with a zero timeout, so it never blocks: input is handed to the channel only when the
    // port already has bytes, then every posted engine step is run and any other posted message is
    // dropped.
    void Serve() {
        pollfd ready{port->fd(), POLLIN, 0};
        if (poll(&ready, 1, 0) > 0) OnReceivedData(*prog, *ch);
        for (const FakeHost::Posted& m : host.takePosted())
            if (m.message == HostMessage::EngineStep) RunEngineMessage(*prog, m.wParam);
    }

    // The fake clock advances 60 ms first so that due timers fire, then input and messages are
    // served and the channel steps; the tick count moves on only after that.
    void Tick() {
        host.advance(60);
        Serve();
        ChannelTick(*prog, *ch);
        ++prog->av.Tick;
    }

    // The telegrams of one direction, as frames with their status.
    std::vector<T_Telegramm> Telegrams(int ek) const {
        // Keeps, in log order, only entries of direction ek that are telegrams and not other kinds
        // of log record.
        std::vector<T_Telegramm> out;
        for (const T_Telegramm& te : logged)
            if (te.ek == ek && te.ta == kTaTelegram) out.push_back(te);
        return out;
    }

    FakeHost host;
    std::unique_ptr<Program> prog = std::make_unique<Program>();
    std::unique_ptr<platform::SerialPortIo> port;
    T_ComVar* ch = nullptr;
    std::vector<T_Telegramm> logged;
};

// The first lg bytes of the frame, in a form that can be compared byte by byte.
Bytes Frame(const T_Telegramm& te) { return Bytes(te.b, te.b + te.lg); }

// Moves whatever is waiting from one master to the other.
void Relay(int from, int to) {
    // Copies in chunks of at most 512 bytes for as long as the source has data now; a partial
    // write resumes where it stopped, and a failed read or write drops whatever is left.
    uint8_t buf[512];
    pollfd ready{from, POLLIN, 0};
    // A zero timeout makes the loop end as soon as nothing more is waiting.
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0) return;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
            if (w <= 0) return;
            done += w;
        }
    }
}

// Central's channel sits on ptyA's slave and the outstation's on ptyB's slave; Relay copies
// between the two masters in both directions, which acts as the crossed cable.
class EndToEnd : public ::testing::Test {
protected:
    // Central uses channel 1 with function 1 and the outstation uses channel 2 with function 2,
    // both in traffic mode vka; both ports must open before the outstation's report is armed.
    void Start(int vka) {
        central = std::make_unique<Side>(ptyA.slavePath(), 1, 1, vka);
        outstation = std::make_unique<Side>(ptyB.slavePath(), 2, 2, vka);
        ASSERT_TRUE(central->Open());
        ASSERT_TRUE(outstation->Open());
        // The outstation reports a spontaneous telegram every 300 ms.
        T_SeTe& t = outstation->prog->seTe.te[0];
        t.def.obj.typ = 2;
        t.def.obj.lg = 2;
        t.def.obj.da = 1;
        t.def.obj.tnr = 300;
        t.def.send = 4;
        t.def.anzT = 0;
        t.def.wzt = 300;
        t.def.shft = 1;
        // Setting stat to 1 arms the report; Drain sets it back to 0 to stop it.
        t.def.stat = 1;
    }

    // Each tick gives three rounds of relaying both ways and serving both sides before both
    // programs tick, so a frame can cross the cable and be answered within a single tick.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            for (int k = 0; k < 3; ++k) {
                Relay(ptyA.master(), ptyB.master());
                Relay(ptyB.master(), ptyA.master());
                central->Serve();
                outstation->Serve();
                pollfd wait[2] = {{ptyA.master(), POLLIN, 0}, {ptyB.master(), POLLIN, 0}};
                // Real time passes only here, at most 1 ms per round, so the kernel can deliver
                // bytes; program time moves only in Tick.
                poll(wait, 2, 1);
            }
            central->Tick();
            outstation->Tick();
        }
    }

    // Stops the traffic and lets what is on the cable arrive.
    void Drain() {
        // Disarming the outstation's report and the central's cyclic settings, then running 30
        // more ticks, lets frames already on the cable be logged on both sides before the logs are
        // compared.
        outstation->prog->seTe.te[0].def.stat = 0;
        central->ch->bp.zykpt = 0;
        central->ch->bp.zykchk = 0;
        Run(30);
    }

    // What each side sent is what the other side received, byte for byte.
    void ExpectLogsAgree() {
        // The pairs compared are direction 2 on central against 3 on the outstation, and 4 on the
        // outstation against 1 on central.
        const auto sentByCentral = central->Telegrams(2);
        const auto heardByOutstation = outstation->Telegrams(3);
        const auto sentByOutstation = outstation->Telegrams(4);
        const auto heardByCentral = central->Telegrams(1);
        // The counts must match before any frame is compared; after that, the streamed index names
        // the first pair that differs.
        ASSERT_EQ(sentByCentral.size(), heardByOutstation.size());
        ASSERT_EQ(sentByOutstation.size(), heardByCentral.size());
        for (size_t i = 0; i < sentByCentral.size(); ++i)
            EXPECT_EQ(Frame(sentByCentral[i]), Frame(heardByOutstation[i])) << i;
        for (size_t i = 0; i < sentByOutstation.size(); ++i)
            EXPECT_EQ(Frame(sentByOutstation[i]), Frame(heardByCentral[i])) << i;
    }

    // Counts the entries whose status equals stat.
    static int Count(const std::vector<T_Telegramm>& entries, uint8_t stat) {
        int n = 0;
        for (const T_Telegramm& te : entries) n += te.stat == stat;
        return n;
    }

    PtyPair ptyA;
    PtyPair ptyB;
    std::unique_ptr<Side> central;
    std::unique_ptr<Side> outstation;
};

TEST_F(EndToEnd, SpontaneousTrafficKeepsItsSequence) {
    Start(0);
    Run(400);
    Drain();
    ExpectLogsAgree();
    const auto heard = central->Telegrams(1);
    // With fewer than 40 received frames, the sequence check below would not see the numbers wrap.
    ASSERT_GE(heard.size(), 40u) << "numbers wrap round at least once";
    for (const auto* side : {central.get(), outstation.get()}) {
        EXPECT_EQ(Count(side->logged, kStatSequence), 0);
        EXPECT_EQ(Count(side->logged, kStatCyclicAnswerMissing), 0);
        EXPECT_EQ(Count(side->logged, kStatRepeatRequest), 0);
    }
    // After the restart report every number follows the one before.
    const Program& c = *central->prog;
    // -1 means that no numbered frame has been seen yet, so the first one is not checked.
    int last = -1;
    int acknowledgements = 0;
    for (const T_Telegramm& te : heard) {
        const int t = Tfk(c.av, te);
        // Frames whose field is 31 are skipped and do not break the chain.
        if (t == 31) continue;
        if (last >= 0) {
            // Numbers run up to 30 and then wrap to 1; for example, 29, 30, 1, 2 passes.
            EXPECT_EQ(t, last == 30 ? 1 : last + 1);
        }
        last = t;
    }
    // Counts frames sent by central whose telegram number is 513; at least two of them must
    // appear.
    for (const T_Telegramm& te : central->Telegrams(2)) acknowledgements += TelNr(c.av, te) == 513;
    EXPECT_GE(acknowledgements, 2);
}

TEST_F(EndToEnd, PollingTrafficAnswersWhatIsAsked) {
    Start(1);
    Run(400);
    Drain();
    ExpectLogsAgree();
    const Program& c = *central->prog;
    int reports = 0;
    // Counts frames received by central for which HasNoHeader is false.
    for (const T_Telegramm& te : central->Telegrams(1)) reports += !HasNoHeader(c.av, c.ap, te);
    EXPECT_GE(reports, 10);
    // Unlike the spontaneous test, missing cyclic answers are not counted here.
    for (const auto* side : {central.get(), outstation.get()}) {
        EXPECT_EQ(Count(side->logged, kStatSequence), 0);
        EXPECT_EQ(Count(side->logged, kStatRepeatRequest), 0);
    }
}

TEST_F(EndToEnd, TheFarEndLogsTheFaultTheLinkTestMakes) {
    Start(0);
    // With this link-test flag set on the outstation's channel, every frame it sends is expected
    // to fail the checksum at central.
    outstation->ch->se.lt[kLtDamageAll] = true;
    Run(100);
    Drain();
    ExpectLogsAgree();
    const auto heard = central->Telegrams(1);
    ASSERT_GE(heard.size(), 5u);
    // The outstation logs its own sent frames with the checksum status too, and there are as many
    // of them as central heard.
    EXPECT_EQ(Count(heard, kStatChecksum), static_cast<int>(heard.size())) << "every frame damaged";
    EXPECT_EQ(Count(outstation->Telegrams(4), kStatChecksum), static_cast<int>(heard.size()));
}

}  // namespace
}  // namespace vt8::test
