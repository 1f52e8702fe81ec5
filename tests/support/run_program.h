#pragma once
// Runs a program (usually the real vantor8-cli) and captures what it prints.
#include <string>
#include <vector>

namespace vt8::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args`; `env` entries ("NAME=value") are added to the
// environment. stdin is /dev/null.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

// The vantor8-cli of this build.
inline ProgramRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProgram(VANTOR8_CLI, args, env);
}

}  // namespace vt8::test
