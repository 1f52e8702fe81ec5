#pragma once
// The programming device's exchanges with a station in step form. An
// operation is a list of actions; each call of StepProgJob does what can be
// done now (send, take what has arrived, look at a time-out) and returns
// without waiting, so that a window can drive it from its timer and stay
// responsive however slowly the station answers. The command line drives
// the same job in a loop.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt8 {

struct Program;
struct ProgDevice;

enum class ProgAct {
    Title,          // operation title `arg`
    ClearRing,
    Echo,           // echoed command `text`
    WriteCommand,   // echoed "fp" command for the image
    ConnectByte,    // one further byte within 30 ticks
    WaitTicks,      // `arg` ticks
    WaitMs,         // `arg` milliseconds
    Switch,         // channel 1's line: `arg` 1 transfer line, 0 command line
    SendAck,
    BlockRead,      // `arg` bytes into the read buffer
    BlockWrite,     // the image, at most 4096 bytes
    Reply,          // the station's reply line
    KeepRead,       // a successful read into the image: start `arg`, the bytes received
    EndOp,          // an operation's outcome: failure text `arg`, `stop` ends the job on failure
    Question,       // "write now?"; anything but yes ends the job
    EditParams,     // waits for the station parameter dialog (ProgParamsEdited)
    AdjustImage,
    LogChunk,       // compare: chunk header for data offset `arg`
    CompareChunk,   // compare: the chunk at data offset `arg`
    CompareResult,  // compare: the verdict on file `text`
};

struct ProgAction {
    ProgAct act;
    int32_t arg = 0;
    std::string text;
    bool stop = false;
};

struct ProgJob {
    std::vector<ProgAction> actions;
    size_t next = 0;
    bool begun = false;      // the current action has started
    bool done = false;
    bool awaitingParams = false;

    // The running action.
    uint32_t since = 0;      // ms of its start or its last activity
    uint32_t limitMs = 0;
    size_t pos = 0;
    std::string got;
    bool sentCurrent = false;

    // The running operation.
    bool ok = true;                  // no failing echo, connect or reply line
    int status = 0;                  // of the block transfer
    bool lastOk = true;              // outcome of the last operation ended
    std::vector<uint8_t> buffer;     // what a read receives
    uint16_t count = 0;              // bytes moved by the block transfer
    size_t sent = 0;
    bool mismatch = false;
    bool acknowledged = false;
    int differences = 0;

    // The menu command around it (empty when the job is a bare operation).
    int tag = 0;
    std::string caption;
};

// The operations as actions, appended to a job.
void AddReadMemory(ProgJob& j, uint16_t start, uint16_t length, bool intoImage, bool stopOnFailure);
void AddWriteMemory(ProgJob& j);
void AddStationCommand(ProgJob& j, int k, int failureText, bool stopOnFailure);
void AddProgramStation(ProgJob& j);

// Does what can be done now; true once the job has ended (its outcome is in
// lastOk, its log lines in the device's log). Never waits.
bool StepProgJob(Program& p, ProgDevice& d, ProgJob& j);

// The station parameter dialog's answer to an EditParams action: the edited
// block, or nothing when the user cancelled (the job ends, nothing written).
void ProgParamsEdited(ProgDevice& d, ProgJob& j, const std::optional<std::array<uint8_t, 16>>& block);

// The user stops the job: the line goes back to the command settings, the
// stop is logged as an error, the image stays as it was before the action.
void CancelProgJob(Program& p, ProgDevice& d, ProgJob& j);

// Runs a job to its end on the host's clock (command line, tests), asking
// `edit` when it waits for the station parameters.
bool RunProgJob(Program& p, ProgDevice& d, ProgJob& j,
                const std::function<bool(std::array<uint8_t, 16>&)>& edit = {});

}  // namespace vt8
