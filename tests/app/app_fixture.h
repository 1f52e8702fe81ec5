#pragma once
// A program started the way the hosts start it: the real catalogues in a
// temporary program folder, a temporary data folder, a key file for the data
// directory, a fake host and two memory ports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/app/program_tick.h"
#include "core/app/startup.h"
#include "platform/config_store.h"
#include "support/fake_clock.h"
#include "support/memory_port.h"
#include "support/settings_fixtures.h"

namespace vt8::test {

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        for (const char* name : {"Vt8Text.ger", "Vt8Text.usa"})
            std::filesystem::copy_file(std::string(VANTOR8_SOURCE_DIR) + "/catalogue/" + name,
                                       progDir / name);
        p = NewProgram();
    }

    std::unique_ptr<Program> NewProgram() {
        auto prog = std::make_unique<Program>();
        prog->host = &host;
        prog->com1.pCp = &port1;
        prog->com2.pCp = &port2;
        prog->onLogged = [this](const T_Telegramm& te) { logged.push_back(te); };
        return prog;
    }

    StartupResult Start(std::vector<std::string> words = {}, int slot = 1) {
        StartupEnvironment env{{progDir.dir(), dataDir.dir(), "/usr/"}, slot, 1, storage, std::move(words)};
        return StartProgram(*p, env);
    }

    // Ticks of 55 ms, as the hosts run them.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            host.advance(55);
            ProgramTick(*p);
        }
    }

    // Started, six ticks on: the ports are open when the settings say online.
    void StartRunning(std::vector<std::string> words = {}) {
        ASSERT_EQ(Start(std::move(words)), StartupResult::Running);
        Ticks(7);
    }

    std::string Data(const std::string& name) const { return dataDir / name; }

    std::vector<std::string> NoticeTexts() const {
        std::vector<std::string> texts;
        for (const auto& n : host.notices) texts.push_back(n.text);
        return texts;
    }

    testing::TempDir progDir;
    testing::TempDir dataDir;
    testing::TempDir configDir;
    platform::ConfigStore storage{configDir / "DemoVantor8.conf"};
    FakeHost host;
    MemoryPort port1;
    MemoryPort port2;
    std::vector<T_Telegramm> logged;
    std::unique_ptr<Program> p;
};

}  // namespace vt8::test
