// The programming device's window, the station parameter dialog and the
// system terminal against `vantor8-cli stationsim` (or a bare peer) on a
// virtual cable of two pseudo-terminals.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cli/background_cli.h"
#include "core/foundation/shared_routines.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_line.h"
#include "platform/serial_port_io.h"
#include "progdevice/prog_test_support.h"
#include "support/settings_fixtures.h"
#include "ui/progdevice/prog_device_window.h"
#include "ui/progdevice/station_params_dialog.h"
#include "ui/progdevice/terminal_window.h"
#include "ui/progdevice/tool_windows.h"
#include "ui/ui_fixture.h"

namespace vt8::test {
namespace {

using ui::ProgDeviceWindow;

// Lets the main loop run until `done` holds or 60 s passed.
template <class F>
bool RunUntil(F done) {
    // The timer bounds the loop at 60 s of wall time, however long each qWait takes.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QTest::qWait(5);
    // The condition is checked once more after the loop, so one that became true during the last
    // wait still counts.
    return done();
}

// Joins the program's channel 1 to a PtyCable. port always opens end1; a stationsim on end2, or a
// peer the test opens itself, answers there.
class ProgWindow : public UiTest {
protected:
    // A station on one end of the cable, channel 1 on the other.
    void startStation(const std::string& fault = "none") {
        // waitFor blocks until the simulator prints "answering on", so no command goes out before
        // it listens.
        sim = std::make_unique<BackgroundCli>(
            std::vector<std::string>{"stationsim", "--port", cable.end2(), "--fault", fault});
        ASSERT_TRUE(sim->waitFor("answering on"));
        useCable();
    }
    void useCable() {
        // Short ticks: a station that does not answer is given up in seconds.
        p->av.msjetick = 5;
        // Channel 1 uses the test's port with channel number 1 and protocol mode 1. The tests
        // expect mode 1 to come back after the window closes.
        p->com1.pCp = &port;
        p->com1.bp.cnr = 1;
        p->ap.prot = 1;
    }
    ProgDeviceWindow* open() {
        // The opener returns null when it cannot open, so the hooks are set only on a real window.
        // closed counts calls of the close callback.
        auto* w = dynamic_cast<ProgDeviceWindow*>(ui::OpenProgDeviceWindow(nullptr, *p, [this] { ++closed; }));
        if (w) {
            // askRange and openFile/saveFile answer with range and file, so no dialog blocks a
            // command.
            w->askRange = [this](std::string& r) { return (r = range), true; };
            w->openFile = w->saveFile = [this](std::string& f) { return (f = file), true; };
        }
        return w;
    }
    // Runs command `tag` to its end; true when it ended without an error.
    bool run(ProgDeviceWindow* w, int tag) {
        w->runCommand(tag);
        // run() waits for busy() to clear and then reports the device's error flag. A command that
        // never ends adds a failure naming its tag.
        EXPECT_TRUE(RunUntil([w] { return !w->busy(); })) << "command " << tag << " never ended";
        return !w->device().error;
    }
    std::string memo(ProgDeviceWindow* w) const { return w->memo()->toPlainText().toStdString(); }

    PtyCable cable;
    // The opener ignores the channel it is given.
    platform::SerialPortIo port{[this](int) { return cable.end1(); }};
    std::unique_ptr<BackgroundCli> sim;
    testing::TempDir dir;
    // E800-EFFF spans 0xEFFF - 0xE800 + 1 = 0x800 bytes, the length the read test expects.
    std::string range = "E800-EFFF";
    std::string file = dir / "station.fwp";
    int closed = 0;
};

TEST_F(ProgWindow, RunsEveryCommandAgainstTheStation) {
    startStation();
    ProgDeviceWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Opening the device window switched the protocol mode from 1 to 4.
    EXPECT_EQ(p->ap.prot, 4);

    // Station parameters: read, edited in the dialog, written, read back.
    answers = {NoticeAnswer::Yes};
    // The queued Yes answers the question asked before writing. The dialog first shows the station
    // number read from the simulator.
    w->runCommand(kProgStationParams);
    ASSERT_TRUE(RunUntil([w] { return w->paramsDialog() != nullptr; })) << memo(w);
    EXPECT_EQ(w->paramsDialog()->field("sfStation")->text().toStdString(), "1");
    w->paramsDialog()->field("sfStation")->setText("42");
    QTest::mouseClick(w->paramsDialog()->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([w] { return !w->busy(); }));
    EXPECT_FALSE(w->device().error) << memo(w);
    EXPECT_NE(memo(w).find("Station parameters: completed."), std::string::npos) << memo(w);
    w->runCommand(kProgStationParams);
    ASSERT_TRUE(RunUntil([w] { return w->paramsDialog() != nullptr; })) << memo(w);
    EXPECT_EQ(w->paramsDialog()->field("sfStation")->text().toStdString(), "42");
    // Rejecting the dialog ends the command without writing.
    w->paramsDialog()->reject();
    ASSERT_TRUE(RunUntil([w] { return !w->busy(); }));

    // A range read, with its progress shown while the block comes.
    bool progressShown = false;
    w->runCommand(kProgReadStation);
    // The progress bar is sampled on every wait because it is visible only while the block
    // arrives.
    RunUntil([&] {
        progressShown = progressShown || w->progress()->isVisible();
        return !w->busy();
    });
    EXPECT_TRUE(progressShown);
    ASSERT_FALSE(w->device().error) << memo(w);
    EXPECT_EQ(w->device().image.header.length, 0x800);
    EXPECT_NE(w->imageLabel()->text().toStdString().find("E800-EFFF"), std::string::npos);

    // The image changed, written, saved, compared.
    for (size_t i = 0x100; i < 0x110; ++i) w->device().image.data[i] = static_cast<uint8_t>(i);
    // Bytes 0x100 to 0x10F have just been set to their own offsets, so byte 0x105 holds 0x05 when
    // the file is read back below.
    answers = {NoticeAnswer::Yes};
    EXPECT_TRUE(run(w, kProgWriteStation)) << memo(w);
    EXPECT_TRUE(run(w, kProgSaveFile)) << memo(w);
    // The saved file is a 16-byte header followed by the 0x800 data bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 16u + 0x800);
    EXPECT_TRUE(run(w, kProgCompare)) << memo(w);
    EXPECT_NE(memo(w).find("Compare station with FWP file...: completed."), std::string::npos) << memo(w);

    // A file loaded, the dump shown, the file compared with a station that differs.
    w->device().image.header = {};
    // The header is cleared first, so the length can only come back from the file.
    EXPECT_TRUE(run(w, kProgReadFile)) << memo(w);
    EXPECT_EQ(w->device().image.header.length, 0x800);
    EXPECT_EQ(w->device().image.data[0x105], 0x05);
    EXPECT_TRUE(run(w, kProgShow)) << memo(w);
    EXPECT_EQ(w->dumpHeading()->text().toStdString(), Txt(p->av.TxtList, 994));
    // Offset 0x100 lies at 0xE800 + 0x100 = 0xE900, where the dump shows the written 00 01 02.
    EXPECT_NE(memo(w).find("E900    00  01  02"), std::string::npos) << memo(w);
    // After 0xAA is written at offset 0x100, the station differs from the file at E900. The file
    // still holds 00 there, so the compare fails and names both values.
    w->device().image.data[0x100] = 0xAA;
    answers = {NoticeAnswer::Yes};
    EXPECT_TRUE(run(w, kProgWriteStation)) << memo(w);
    EXPECT_FALSE(run(w, kProgCompare));
    EXPECT_TRUE(w->memo()->toPlainText().contains("E900: file 00, station AA", Qt::CaseInsensitive)) << memo(w);

    // Processing events lets the close callback run before closed, the protocol mode and the
    // channel are checked.
    w->reject();
    QApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(p->ap.prot, 1) << "the previous protocol mode is back";
    EXPECT_FALSE(p->com1.se.open);
}

TEST_F(ProgWindow, EachStationFaultShowsItsMessageAndKeepsImageAndFile) {
    struct Case {
        const char* fault;
        int command;
        std::string message;
    };
    // Each case names a simulator fault, the command run against it and the text the memo must
    // then hold.
    const Case cases[] = {
        {"noreply", kProgReadStation, "Reply line incomplete (0 characters)"},
        {"echo", kProgReadStation, "Echo incomplete or changed"},
        {"short", kProgReadStation, "Block read: 1024 bytes, incomplete"},
        {"short", kProgCompare, "Block read: 1024 bytes, incomplete"},
    };
    // A good image in a file first, which no failure may touch.
    FwpImage good;
    good.header.start = 0xE800;
    good.header.length = 0x800;
    std::fill_n(good.data.begin(), 0x800, 0x5A);
    ASSERT_TRUE(WriteFwpFile(file, good));
    // before holds the file's bytes, which no failing command may change.
    const std::string before = FwpFileBytes(good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts a new simulator, replacing the one left by the previous case.
        startStation(c.fault);
        ProgDeviceWindow* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(run(w, kProgReadFile));
        EXPECT_FALSE(run(w, c.command));
        EXPECT_NE(memo(w).find(c.message), std::string::npos) << memo(w);
        EXPECT_NE(memo(w).find("The operation failed."), std::string::npos) << memo(w);
        EXPECT_NE(memo(w).find("Error!"), std::string::npos) << memo(w);
        EXPECT_EQ(w->device().image.header.length, 0x800);
        EXPECT_EQ(w->device().image.data[0x7FF], 0x5A);
        std::ifstream in(file, std::ios::binary);
        // The file is read back whole and compared byte for byte.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        w->reject();
        QApplication::processEvents();
        sim.reset();
    }
}

TEST_F(ProgWindow, CancelStopsAWaitingCommandAndAPortThatIsGoneFails) {
    startStation("noreply");
    ProgDeviceWindow* w = open();
    ASSERT_NE(w, nullptr);
    // With noreply the command stays waiting in its block read until the cancel below.
    w->runCommand(kProgReadStation);
    ASSERT_TRUE(RunUntil([w] { return w->memo()->toPlainText().contains("Block read"); }));
    EXPECT_TRUE(w->busy());
    QTest::mouseClick(w->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(w->busy());
    EXPECT_NE(memo(w).find("Cancelled by the user."), std::string::npos) << memo(w);
    // A cancelled read leaves the image empty.
    EXPECT_EQ(w->device().image.header.length, 0);

    // The station's end of the cable goes away: nothing answers any more.
    sim.reset();
    // With the simulator gone, the read fails at the echo, which reports 0 characters received.
    EXPECT_FALSE(run(w, kProgReadStation));
    EXPECT_NE(memo(w).find("Echo (0): "), std::string::npos) << memo(w);
    EXPECT_NE(memo(w).find("Error!"), std::string::npos) << memo(w);
    w->reject();
}

// With channel number 0, both openers return null and each shows text 1137 once; no close callback
// runs.
TEST_F(ProgWindow, WithoutAPortOnChannel1NothingOpens) {
    p->com1.bp.cnr = 0;
    EXPECT_EQ(ui::OpenProgDeviceWindow(nullptr, *p, [this] { ++closed; }), nullptr);
    EXPECT_EQ(ui::OpenTerminalWindow(nullptr, *p, [this] { ++closed; }), nullptr);
    EXPECT_EQ(Notices(), std::vector<std::string>(2, Txt(p->av.TxtList, 1137)));
    EXPECT_EQ(closed, 0);
}

using StationDialog = UiTest;

TEST_F(StationDialog, OkOnlyWithEveryFieldInRange) {
    const StationBlock block = {20, 20, 25, 25, 40, 0x43, 9, 19, 1, 0, 1, 2, 3, 4, 5, 6};
    ui::StationParamsDialog d(nullptr, p->av, block);
    EXPECT_EQ(d.list("cbEHamm")->currentIndex(), 0);
    EXPECT_EQ(d.list("cbSHamm")->currentIndex(), 1);
    EXPECT_EQ(d.field("sfKUeb")->text().toStdString(), "1.0");
    d.field("sfSByte")->setText("101");
    emit d.field("sfSByte")->editingFinished();
    // The status byte field is shown as eight binary digits after editing ends. The expected block
    // holds 5 in that field, which is binary 101.
    EXPECT_EQ(d.field("sfSByte")->text().toStdString(), "00000101");
    auto* ok = d.findChild<QPushButton*>("btnOK");
    // "0", "256" and "x" are each refused as a station number, so no result is set.
    for (const char* bad : {"0", "256", "x"}) {
        d.field("sfStation")->setText(bad);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(d.result().has_value()) << bad;
    }
    d.field("sfStation")->setText("7");
    // A comma is accepted as the decimal sign.
    d.field("sfZUeb")->setText("25,6");
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(d.result().has_value());
    const StationBlock want = {20, 20, 25, 25, 40, 0x42, 9, 255, 7, 5, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(*d.result(), want);
}

TEST_F(StationDialog, ABadStatusByteSaysWhyKeepsTheFocusAndTheDialogOpensCentred) {
    QWidget main;
    main.setGeometry(100, 120, 900, 500);
    main.show();
    const StationBlock block = {20, 20, 25, 25, 40, 0x43, 9, 19, 1, 0, 1, 2, 3, 4, 5, 6};
    ui::StationParamsDialog d(nullptr, p->av, block, &main);
    d.show();
    QApplication::setActiveWindow(&d);
    // A window manager tells the frame only once it has framed the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.frameGeometry().top() == main.frameGeometry().top() + 54; }, 5000));
    const QRect placed = d.frameGeometry();
    // A tolerance of 1 pixel on the horizontal centre allows for rounding.
    EXPECT_LE(std::abs(placed.center().x() - main.frameGeometry().center().x()), 1) << "centred on the main window";

    QLineEdit* status = d.field("sfSByte");
    status->setFocus();
    status->selectAll();
    QTest::keyClicks(status, "102");
    QTest::keyClick(status, Qt::Key_Tab);
    QApplication::processEvents();
    // The entry is refused on Tab, so the focus stays in the field and the hint bar shows
    // CheckEntry's error for the same text.
    EXPECT_EQ(QApplication::focusWidget(), status);
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), CheckEntry(p->av, kRuleStatusByte, "102").error);
    // OK with the bad entry still pending gives no result and leaves the dialog open with the
    // field focused.
    QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(d.result().has_value());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), status);
    d.reject();
}

// TerminalTest reuses ProgWindow's cable and useCable() without a simulator; the test opens end2
// itself as the peer.
class TerminalTest : public ProgWindow {};

TEST_F(TerminalTest, TypedCharactersGoOutAndReceivedLinesAreShown) {
    platform::SerialPortIo peer([this](int) { return cable.end2(); });
    std::string error;
    ASSERT_TRUE(peer.open(1, kProgCommandLine, error)) << error;
    useCable();
    auto* w = dynamic_cast<ui::TerminalWindow*>(ui::OpenTerminalWindow(nullptr, *p, [this] { ++closed; }));
    ASSERT_NE(w, nullptr);
    // Opening the terminal sets protocol mode 3.
    EXPECT_EQ(p->ap.prot, 3);
    QTest::keyClick(w->memo(), 'a');
    std::string got;
    // RunUntil's result is not checked; if nothing arrives, got stays empty and the next check
    // fails.
    RunUntil([&] {
        uint8_t b[16];
        const PortReadResult r = peer.read(b, sizeof b);
        got.append(reinterpret_cast<char*>(b), r.count);
        return !got.empty();
    });
    EXPECT_EQ(got, "\x41");
    EXPECT_TRUE(w->memo()->toPlainText().isEmpty()) << "the key itself never goes into the memo";

    const uint8_t ok[] = {0x4F, 0x4B, 0x0D, 0x0A};
    peer.write(ok, sizeof ok);
    // The written bytes end a line, so the terminal holds two lines: the received one and an empty
    // current line after it. The memo shows the received line with one newline.
    ASSERT_TRUE(RunUntil([w] { return w->terminal().lines.size() == 2; }));
    EXPECT_EQ(w->memo()->toPlainText().toStdString(), "OK\n");
    EXPECT_EQ(w->terminal().lines, (std::vector<std::string>{"OK", ""}));
    w->reject();
    QApplication::processEvents();
    EXPECT_EQ(closed, 1);
    // Closing the terminal brings the protocol mode back to 1.
    EXPECT_EQ(p->ap.prot, 1);
}

}  // namespace
}  // namespace vt8::test
