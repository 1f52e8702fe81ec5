#pragma once
// The whole desktop program in the test's process: the real catalogue, a
// temporary data folder, key file and lock folder, questions answered by
// the test in order.
#include <gtest/gtest.h>

#include <QTest>
#include <deque>
#include <memory>

#include "support/settings_fixtures.h"
#include "ui/app/desktop.h"
#include "ui/mainwindow/main_window.h"

namespace vt8::test {

class DesktopTest : public ::testing::Test {
protected:
    ui::DesktopOptions Options() {
        ui::DesktopOptions o;
        o.progDir = std::string(VANTOR8_RUNTIME_DIR) + "/";
        o.appDataDir = data.dir();
        o.configFile = config / "DemoVantor8.conf";
        o.lockDir = locks.dir();
        return o;
    }

    // Starts a program; the window is shown and ticking when it runs.
    StartupResult Start(ui::DesktopOptions o) {
        desktop = std::make_unique<ui::Desktop>(std::move(o));
        desktop->host().answer = [this](const ui::ShownNotice& n) {
            notices.push_back(n.text);
            if (n.buttons == NoticeButtons::Ok || answers.empty()) return NoticeAnswer::Ok;
            const NoticeAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        const StartupResult r = desktop->start();
        if (r == StartupResult::Running) desktop->show();
        return r;
    }
    StartupResult Start() { return Start(Options()); }

    Program& P() { return desktop->program(); }
    ui::MainWindow& W() { return *desktop->window(); }
    const TextList& T() { return P().av.TxtList; }

    // Runs the main loop until `done` or about `ms` milliseconds passed.
    template <class F>
    bool WaitFor(F done, int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 20) {
            if (done()) return true;
            QTest::qWait(20);
        }
        return done();
    }
    bool NoticeShown(int textNumber) {
        for (const std::string& n : notices)
            if (n == Txt(T(), textNumber)) return true;
        return false;
    }

    testing::TempDir data;
    testing::TempDir config;
    testing::TempDir locks;
    std::unique_ptr<ui::Desktop> desktop;
    std::deque<NoticeAnswer> answers;
    std::vector<std::string> notices;
};

}  // namespace vt8::test
