#pragma once
// A program with both channels on memory ports, a fake host and the log
// entries it wrote, for the link engine's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/program.h"
#include "support/fake_clock.h"
#include "support/memory_port.h"

namespace vt8::test {

using Bytes = std::vector<uint8_t>;

// 0x68 L L 0x68, the user bytes, their sum, 0x16.
Bytes VariableFrame(const Bytes& user);
// 0x10 A1 A2 (A1 + A2) 0x16.
Bytes FixedFrame(uint8_t a1, uint8_t a2);

class LinkTest : public ::testing::Test {
protected:
    LinkTest();

    // Protocol mode, with both channels (ports 1 and 2) opened for it; the
    // log and the posted messages start empty, and a line interface counts
    // as parameterised.
    void SetMode(int prot);
    // Bytes arrive at a channel's port and its data event runs.
    void Arrive(T_ComVar& c, const Bytes& bytes, uint8_t lineErrors = 0);
    // Time passes and the tick's channel step runs for both channels.
    void Wait(uint32_t ms);
    // Status and length of every entry logged so far.
    std::vector<int> Stats() const;
    std::vector<int> Lengths() const;
    // Entries of one status code.
    std::vector<T_Telegramm> Entries(uint8_t stat) const;
    int EngineSteps();  // posted since the last call

    std::unique_ptr<Program> p = std::make_unique<Program>();
    Program& prog = *p;
    FakeHost host;
    MemoryPort port1;
    MemoryPort port2;
    std::vector<T_Telegramm> logged;
};

}  // namespace vt8::test
