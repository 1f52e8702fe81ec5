// The demo's set-up over a cable in memory: the central station and the
// outstation it configures exchange its telegrams, and each one arrives
// shown as the type it was sent as, decoded as the sender's view shows it.
#include "core/app/demo_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/app/send_commands.h"
#include "core/display/display_texts.h"
#include "core/display/telegram_formatter.h"
#include "core/link/port_events.h"
#include "link/send_fixture.h"

namespace vt8::test {
namespace {

class Demo : public SendTest {
protected:
    Demo() {
        const std::string usa = std::string(VANTOR8_SOURCE_DIR) + "/catalogue/Vt8Text.usa";
        EXPECT_TRUE(LoadCatalogueFile(usa, prog.av.TxtList).ok);
        port1.peer = &port2;
        port2.peer = &port1;
    }

    // Ticks, with each channel's data event run as the main loop would.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            for (T_ComVar* c : {&prog.com1, &prog.com2}) {
                if (c->pCp->waiting() > 0) OnReceivedData(prog, *c);
            }
            Dispatch();
        }
    }

    struct Shown {
        int typi;
        std::string data;  // the data line without the direction name
    };
    // An entry as the online view shows it in logical states with the time
    // column: the type the heading names and the decoded data line.
    Shown Show(const T_Telegramm& te) {
        T_TeleAusgabe ta;
        PrepareTelOutput(prog, ta, te, 1);
        NextTelLine(prog, ta);
        const std::string line = NextTelLine(prog, ta).text;
        return {ta.te.typi, line.substr(DirectionName(prog.av.TxtList, te.ek).size())};
    }
};

TEST_F(Demo, TheSendMenuNamesTheDemosDefinitions) {
    int refreshed = 0;
    prog.window.actionCaptions = [&] { ++refreshed; };
    SetUpDemo(prog);
    EXPECT_EQ(refreshed, 1) << "the window takes the captions anew";
    const std::string byHand = "1" + Txt(prog.av.TxtList, 864) + " ";
    EXPECT_EQ(SendActionCaption(prog, false, 1, false), byHand + "Demo measured values");
    EXPECT_EQ(SendActionCaption(prog, true, 1, true), byHand + "Demo list of measured value...") << "27 characters of the name";
}

TEST_F(Demo, EveryTelegramIsReceivedAsItsOwnType) {
    SetUpDemo(prog);
    SetMode(2);
    prog.einst.online = true;
    prog.einst.format = kFormatLogisch;
    prog.einst.zeit = true;
    for (int n : kDemoStartTelegrams) ASSERT_TRUE(StartSendTelegram(prog, n));
    ASSERT_TRUE(StartSendTelegram(prog, 5));  // its minute need not come
    ASSERT_TRUE(StartSendList(prog, kDemoStartList));
    Run(400);  // 24 s

    std::map<Bytes, Shown> sent;
    for (const T_Telegramm& te : logged) {
        if (te.stat == kStatSound && te.ta == kTaTelegram && (te.ek == 2 || te.ek == 4)) sent[FrameOf(te)] = Show(te);
    }
    std::set<int> received;
    std::string data;
    for (const T_Telegramm& te : logged) {
        if (te.stat != kStatSound || te.ta != kTaTelegram || (te.ek != 1 && te.ek != 3)) continue;
        const auto it = sent.find(FrameOf(te));
        ASSERT_NE(it, sent.end()) << "received what nobody sent";
        const Shown shown = Show(te);
        EXPECT_EQ(shown.typi, it->second.typi) << it->second.data;
        EXPECT_EQ(shown.data, it->second.data);
        received.insert(shown.typi);
        data += shown.data + "\n";
    }
    // Every telegram and list row of the demo, by its type (type index + 1).
    for (int typi : {9, 4, 19, 17, 15, 8, 10, 12}) EXPECT_EQ(received.count(typi), 1u) << typi;
    // The counter is no measured value, the values with status no indications.
    EXPECT_NE(data.find("  status "), std::string::npos) << data;
    EXPECT_NE(data.find("  0 ($00)"), std::string::npos) << data;
}

}  // namespace
}  // namespace vt8::test
