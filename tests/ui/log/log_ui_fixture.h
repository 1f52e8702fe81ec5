#pragma once
// A window test program with a log in a temporary data folder.
#include <QApplication>
#include <string>

#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "log/log_fixtures.h"
#include "ui/ui_fixture.h"

namespace vt8::test {

class LogUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeLog();
    }

    // The log "Test.lg8" in the data folder; call again after UseLanguage.
    void MakeLog() {
        p->av.DataDir = dir.path().string() + "/";
        p->ap.maxlog = 1;
        p->einst.format = 2;
        p->einst.zeit = true;
        ASSERT_NE(OpenLog(*p, logName, false), LogOpenStatus::Refused);
        p->av.dtlog = logName;
    }

    // count received telegrams with 10 bytes, one second apart.
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te = logtest::Tele(10, static_cast<uint8_t>(1 + i % 2), 40, 0x41);
            te.dt = MakeDateTime(2024, 3, 5, 8 * 3600000 + (i % 80000) * 1000);
            ASSERT_TRUE(StoreEntry(p->log, te));
        }
    }

    // Runs the event loop until done() or a bound on rounds; the rounds used.
    template <class F>
    int RunUntil(F done, int rounds = 1000000) {
        int i = 0;
        while (!done() && i < rounds) {
            QApplication::processEvents();
            ++i;
        }
        return i;
    }

    logtest::TempDir dir;
    std::string logName = dir / "Test.lg8";
};

}  // namespace vt8::test
