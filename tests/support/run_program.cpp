/*
 * Forks a child that reads stdin from /dev/null and writes stdout and stderr to two temporary
 * files. The child adds the environment entries and execs the program. The parent waits for it,
 * reads both files back and deletes them.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt8::test {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
    char outName[] = "/tmp/vt8-run-out-XXXXXX";
    char errName[] = "/tmp/vt8-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ProgramRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // putenv keeps the pointer it is given rather than a copy. These strings stay alive until
        // execv runs.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        // Exit code 127 reports that execv failed. _Exit skips the stdio flushing and atexit
        // handlers the child inherited.
        std::_Exit(127);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    // Only a normal exit sets exitCode. A run killed by a signal, or one that was never forked,
    // keeps -1.
    if (pid > 0 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    ::close(outFd);
    ::close(errFd);
    run.out = Slurp(outName);
    run.err = Slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

}  // namespace vt8::test
