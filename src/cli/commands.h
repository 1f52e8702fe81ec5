#pragma once
// The subcommands of vantor8-cli. Each takes the arguments after its name and
// returns the process exit code.
#include <string>
#include <vector>

namespace vt8::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const Args& args);
};

// All subcommands, in the order --help lists them.
const std::vector<Command>& Commands();

int RunMonitor(const Args& args);
int RunRecord(const Args& args);
int RunExport(const Args& args);
int RunInfo(const Args& args);
int RunDecode(const Args& args);
int RunVlink(const Args& args);
int RunLineSimulator(const Args& args);
int RunDemo(const Args& args);
int RunText(const Args& args);
int RunProg(const Args& args);
int RunStationSimulator(const Args& args);
int RunPorts(const Args& args);

// Exit codes shared by the subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// The reader of standard output went away (head -3 had enough): the status
// of a program that SIGPIPE ended, without a word.
inline constexpr int kExitOutputClosed = 128 + 13;
inline constexpr int kExitNoCatalogue = 99;

}  // namespace vt8::cli
