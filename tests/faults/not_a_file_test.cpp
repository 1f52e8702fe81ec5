// Names that are not files: a named pipe (which would keep a reader waiting
// for ever), a directory, a loop of symbolic links. Every reader refuses them
// at once and the command line says what the name is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/foundation/regular_file.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

using testing::TempDir;

class NotAFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::filesystem::create_directory(folder);
        std::filesystem::create_symlink(dir / "loop2", loop);
        std::filesystem::create_symlink(loop, dir / "loop2");
    }
    std::vector<std::string> Env() const {
        return {"LC_ALL=C", "XDG_RUNTIME_DIR=" + dir.dir(), "XDG_CONFIG_HOME=" + dir.dir(),
                "XDG_DATA_HOME=" + dir.dir(), "VANTOR8_PORTS="};
    }
    TempDir dir;
    std::string pipe = dir / "pipe.lg8", folder = dir / "folder.lg8", loop = dir / "loop.lg8";
};

TEST_F(NotAFile, TheReadingHelperRefusesAllButRegularFiles) {
    const std::string file = dir / "file";
    std::ofstream(file) << "12345";
    EXPECT_EQ(ReadRegularFile(file, 5).value_or("-"), "12345");
    EXPECT_FALSE(ReadRegularFile(file, 4)) << "longer than allowed";
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {file, ""},
        {pipe, "is a named pipe"},
        {folder, "is a directory"},
        {loop, "a loop of symbolic links"},
        {dir / "none", "no such file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegularFileProblem(c.path).rfind(c.problem, 0), 0u) << c.path << ": " << RegularFileProblem(c.path);
        if (*c.problem) {
            EXPECT_FALSE(ReadRegularFile(c.path, 100)) << c.path;
        }
    }
}

TEST_F(NotAFile, CommandsRefuseAPipeAtOnceAndSayWhatANameIs) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"info", pipe}, "is a named pipe"},
        {{"info", folder}, "is a directory"},
        {{"info", loop}, "a loop of symbolic links"},
        {{"info", dir / "none.lg8"}, "no such file"},
        {{"export", pipe}, "is a named pipe"},
        {{"prog", "show", pipe}, ""},
        {{"record", "--data-dir", dir.dir(), "--filter", pipe, "--duration", "0"}, "cannot be read"},
        {{"record", "--data-dir", dir.dir(), "--sete", dir / "pipe.se8", "--duration", "0"}, "is a named pipe"},
        {{"record", "--data-dir", dir.dir(), "--log", pipe, "--duration", "0"}, "not a regular file"},
    };
    ASSERT_EQ(::mkfifo((dir / "pipe.se8").c_str(), 0600), 0);
    for (const auto& c : cases) {
        const ProgramRun run = RunCli(c.args, Env());
        EXPECT_NE(run.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(NotAFile, APipeAsPortsFileOrCatalogueDoesNotHang) {
    // The ports file of the data directory: a warning, and the run goes on.
    ASSERT_EQ(::mkfifo((dir / "ports").c_str(), 0600), 0);
    PtyPair pty;
    const ProgramRun rec = RunCli({"record", "--data-dir", dir.dir(), "--port", "1=" + pty.slavePath(), "--com1", "1",
                                   "--com2", "0", "--duration", "0"},
                                  Env());
    EXPECT_EQ(rec.exitCode, 0) << rec.err;

    // A catalogue that is a pipe is a missing catalogue.
    TempDir own;
    const std::string exe = own / "vantor8-cli";
    std::filesystem::copy_file(VANTOR8_CLI, exe);
    ASSERT_EQ(::mkfifo((own / "Vt8Text.ger").c_str(), 0600), 0);
    EXPECT_EQ(RunProgram(exe, {"text", "1"}).exitCode, 99);
}

}  // namespace
}  // namespace vt8::test
