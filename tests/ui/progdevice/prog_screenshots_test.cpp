// Pictures of the programming device's window, the station parameter dialog
// and the terminal, in both languages and palettes (only when
// VANTOR8_SCREENSHOTS names a folder).
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <cstring>

#include "core/app/language.h"
#include "core/progdevice/fwp_image.h"
#include "core/progdevice/prog_commands.h"
#include "support/settings_fixtures.h"
#include "ui/progdevice/prog_device_window.h"
#include "ui/progdevice/station_params_dialog.h"
#include "ui/progdevice/terminal_window.h"
#include "ui/ui_fixture.h"

namespace vt8::test {
namespace {

using ProgScreenshots = UiTest;

TEST_F(ProgScreenshots, ThreeWindowsInBothLanguagesAndPalettes) {
    // Skipped unless VANTOR8_SCREENSHOTS is set.
    if (!std::getenv("VANTOR8_SCREENSHOTS")) GTEST_SKIP() << "no screenshot folder";
    testing::TempDir dir;
    const std::string file = dir / "station.fwp";
    FwpImage image;
    image.header.start = 0xEFC0;
    image.header.length = 0x40;
    // The image is 0x40 bytes at 0xEFC0, each byte i*5 cast to uint8_t. From i = 52 on the values
    // wrap past 255 (52*5 = 260 gives 4).
    for (size_t i = 0; i < 0x40; ++i) image.data[i] = static_cast<uint8_t>(i * 5);
    ASSERT_TRUE(WriteFwpFile(file, image));
    for (int language : {0, 1}) {
        UseLanguage(language);
        const std::string lang = language == 0 ? "-ger" : "-usa";
        InBothPalettes([&](const std::string& palette) {
            // Each window is built inside the palette callback so it takes on the current language
            // and palette, and it is destroyed at the end of each pass.
            ui::ProgDeviceWindow w(nullptr, *p);
            // openFile hands back the temporary file, so kProgReadFile opens no dialog.
            w.openFile = [&](std::string& f) { return (f = file), true; };
            w.runCommand(kProgReadFile);
            w.runCommand(kProgShow);
            w.resize(760, 520);
            w.show();
            // The short wait lets layout and painting run in the main loop before the picture is
            // taken.
            QTest::qWait(20);
            Screenshot(&w, "progdevice" + lang + palette);

            const StationBlock block = {20, 20, 25, 25, 40, 0x42, 9, 19, 1, 0x08, 0, 0, 0, 0, 0, 0};
            ui::StationParamsDialog d(nullptr, p->av, block);
            d.show();
            QTest::qWait(20);
            Screenshot(&d, "stationparams" + lang + palette);

            ui::TerminalWindow t(nullptr, *p);
            const char* text = "STATION 001 READY\r\nSTATUS 00001000\r\nOK\r\n";
            // The terminal is fed its text through receive(), as if it had come from the line.
            t.receive(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
            t.show();
            QTest::qWait(20);
            Screenshot(&t, "terminal" + lang + palette);
        });
    }
}

}  // namespace
}  // namespace vt8::test
