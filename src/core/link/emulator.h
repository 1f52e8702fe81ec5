#pragma once
// The station emulator: a channel playing a central station or an outstation
// in spontaneous or polling traffic (se.sim 1..4). It numbers, acknowledges
// and repeats telegrams, checks the link cyclically, polls stations, and
// contributes the next frame whenever the send engine is idle.
#include <cstdint>

namespace vt8 {

struct Program;
struct T_ComVar;

// Emulator functions (se.sim).
constexpr int32_t kSimOff = 0;
constexpr int32_t kSimCentral = 1;
constexpr int32_t kSimOutstation = 2;
constexpr int32_t kSimCentralPolling = 3;
constexpr int32_t kSimOutstationPolling = 4;

// The emulator's long telegrams (command codes).
constexpr uint32_t kCmdAcknowledge = 0x22010000;  // 513; + number, + 0x80 repeat, + 0x40 ack, + 0x20 clear stop
constexpr uint32_t kCmdRepeat = kCmdAcknowledge + 0x80;
constexpr uint32_t kCmdSequenceReset = 0x22020000;  // 514
constexpr uint32_t kCmdLinkCheck = 0x020055AA;      // 512, the cyclic link check
constexpr uint32_t kCmdRestartReport = 0x430D0008;  // 781

// Reacts to the sound telegram just received in c.em.te.
void EmulatorReceive(Program& p, T_ComVar& c);

// Fills the per-station repetition stores: nothing sent yet (31), window 30,
// and for each number 1..30 a filler link-check telegram carrying it.
void PrepareRepetitionStores(Program& p, T_ComVar& c);

// The emulator's turn when the channel is idle: pending commands first, then
// its role's own traffic and due definitions.
void EmulatorSendStep(Program& p, T_ComVar& c);

// Once per engine step: a spontaneous central station's cyclic link check
// and the watch for its answer.
void EmulatorCyclicTimer(Program& p, T_ComVar& c);

// Keeps the copy of a sequenced telegram an outstation is about to send
// (c.se.te) for repetition on request.
void RecordSentTelegram(Program& p, T_ComVar& c);

// The polling central station's state machine (emulator_polling.cpp).
void PollingStep(Program& p, T_ComVar& c);

}  // namespace vt8
