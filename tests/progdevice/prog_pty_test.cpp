// The programming device and the simulated station on real serial code: two
// pseudo-terminals joined like a cable, the station on its own thread.
#include <gtest/gtest.h>

#include "core/progdevice/prog_commands.h"
#include "core/progdevice/station_params.h"
#include "platform/serial_port_io.h"
#include "progdevice/prog_test_support.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

// The fill stops at 0xEFF0, so the last 16 bytes keep the simulator's own values; the test later
// expects byte 8 of that block, 0xEFF8, to hold the station number.
TEST(ProgDeviceOverPty, ReadWriteCompareAndStationParameters) {
    PtyCable cable;
    StationSim sim;
    for (uint32_t a = 0xE800; a < 0xEFF0; ++a) sim.memory[a] = static_cast<uint8_t>(a ^ (a >> 8));
    platform::SerialPortIo stationPort([&cable](int) { return cable.end2(); });
    std::string error;
    ASSERT_TRUE(stationPort.open(1, kProgCommandLine, error)) << error;
    std::atomic<bool> stop{false};
    std::string ended = "running";
    // The station runs on its own thread with the real clock until stop is set; the text it
    // returns must be empty once it has been joined.
    std::thread station([&] {
        platform::SystemClock clock;
        ended = RunStationSim(sim, stationPort, clock, stop);
    });

    RealHost host;
    auto p = ProgramWithCatalogue(host);
    platform::SerialPortIo port([&cable](int) { return cable.end1(); });
    ASSERT_TRUE(port.open(1, kProgCommandLine, error)) << error;
    p->com1.pCp = &port;
    ProgDevice d;
    d.pollsPort = true;
    LogRecorder log(d);
    OpenProgDevice(*p, d);
    testing::TempDir dir;
    ProgDialogs dialogs;
    // E800-EFFF spans 0x800 bytes, the length compared against station memory after the read.
    dialogs.askRange = [](std::string& r) { return (r = "E800-EFFF"), true; };
    // Save and open use one file, so the compare reads back the image that was just saved.
    dialogs.openFile = dialogs.saveFile = [&dir](std::string& f) { return (f = dir / "station.fwp"), true; };
    uint8_t stationNumber = 0;
    // Keeps the station number as read, then writes 42 back through the block conversion.
    dialogs.editStationParams = [&](std::array<uint8_t, 16>& block) {
        StationParams v = StationParamsFromBlock(p->av, block);
        stationNumber = static_cast<uint8_t>(v.station);
        v.station = 42;
        block = *StationBlockFromParams(p->av, v);
        return true;
    };

    RunProgCommand(*p, d, kProgReadStation, dialogs);
    ASSERT_FALSE(d.error) << log.all();
    EXPECT_TRUE(std::equal(d.image.data.begin(), d.image.data.begin() + 0x800, sim.memory.begin() + 0xE800));

    // Image offsets 0x100 to 0x1FF are station addresses 0xE900 to 0xE9FF, so 0xE900 ends as 0x00
    // and 0xE9FF as 0xFF.
    for (size_t i = 0x100; i < 0x200; ++i) d.image.data[i] = static_cast<uint8_t>(i);
    RunProgCommand(*p, d, kProgWriteStation, dialogs);
    ASSERT_FALSE(d.error) << log.all();
    RunProgCommand(*p, d, kProgSaveFile, dialogs);
    RunProgCommand(*p, d, kProgCompare, dialogs);
    EXPECT_FALSE(d.error) << log.all();
    EXPECT_TRUE(log.has(": no differences"));

    RunProgCommand(*p, d, kProgStationParams, dialogs);
    EXPECT_FALSE(d.error) << log.all();
    EXPECT_EQ(stationNumber, 1);

    // The thread is joined before station memory is read, so it no longer writes to it.
    stop = true;
    station.join();
    EXPECT_EQ(ended, "");
    EXPECT_EQ(sim.memory[0xE900], 0x00);
    EXPECT_EQ(sim.memory[0xE9FF], 0xFF);
    EXPECT_EQ(sim.memory[0xEFF8], 42);
}

}  // namespace
}  // namespace vt8::test
