// Names that are not files: a named pipe (which would keep a reader waiting
// for ever), a directory, a loop of symbolic links, a device. Every reader
// refuses them at once and the command line says what the name is; every
// writer replaces nothing but a regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/foundation/output_file.h"
#include "core/foundation/regular_file.h"
#include "core/log/filter.h"
#include "core/log/filter_file.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "core/progdevice/fwp_image.h"
#include "log/log_fixtures.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

using testing::TempDir;

// Fixture whose SetUp makes three names in a fresh temporary directory that are not regular files:
// a named pipe, a directory and a loop of two symbolic links; the tests pass them to readers,
// commands and writers.
class NotAFile : public ::testing::Test {
protected:
    // The first link is made while loop2 does not exist yet, and the second closes the ring, so
    // resolving either name fails with a link loop instead of reaching a file.
    void SetUp() override {
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::filesystem::create_directory(folder);
        std::filesystem::create_symlink(dir / "loop2", loop);
        std::filesystem::create_symlink(loop, dir / "loop2");
    }
    // Points the XDG runtime, config and data lookups of each command-line run at the temporary
    // directory; LC_ALL=C keeps the messages in the fixed English form the tests search for.
    std::vector<std::string> Env() const {
        return {"LC_ALL=C", "XDG_RUNTIME_DIR=" + dir.dir(), "XDG_CONFIG_HOME=" + dir.dir(),
                "XDG_DATA_HOME=" + dir.dir(), "VANTOR8_PORTS="};
    }
    TempDir dir;
    // Members are initialised in declaration order, so `dir` must stay declared before these paths
    // that are built from it.
    std::string pipe = dir / "pipe.lg8", folder = dir / "folder.lg8", loop = dir / "loop.lg8";
};

TEST_F(NotAFile, TheReadingHelperRefusesAllButRegularFiles) {
    const std::string file = dir / "file";
    std::ofstream(file) << "12345";
    // The limit includes its bound: a five-byte file reads with a limit of 5 and is refused with
    // 4.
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
        // rfind with position 0 is a prefix test: the problem text must begin with the expected
        // words.
        EXPECT_EQ(RegularFileProblem(c.path).rfind(c.problem, 0), 0u) << c.path << ": " << RegularFileProblem(c.path);
        // Only the rows that name a problem also check that reading is refused.
        if (*c.problem) {
            EXPECT_FALSE(ReadRegularFile(c.path, 100)) << c.path;
        }
    }
}

// Each row runs the CLI with a name that is not a file; a run that opened the pipe for reading
// would block, so passing means it refused before opening. The empty expected text of `prog show`
// matches any error output, so that row checks only the failing exit code.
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
    // Made here because only the `--sete` row uses it.
    ASSERT_EQ(::mkfifo((dir / "pipe.se8").c_str(), 0600), 0);
    for (const auto& c : cases) {
        const ProgramRun run = RunCli(c.args, Env());
        EXPECT_NE(run.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// Neither a pipe as the data directory's ports file nor one as the catalogue may block the run.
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
    // The copied executable sits in its own directory next to a catalogue name that is a pipe.
    const std::string exe = own / "vantor8-cli";
    std::filesystem::copy_file(VANTOR8_CLI, exe);
    ASSERT_EQ(::mkfifo((own / "Vt8Text.ger").c_str(), 0600), 0);
    EXPECT_EQ(RunProgram(exe, {"text", "1"}).exitCode, 99);
}

// Reads the file as raw bytes; a missing file gives an empty string.
std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(NotAFile, WritersReplaceNothingButARegularFile) {
    namespace fs = std::filesystem;
    const std::string file = dir / "real", toFile = dir / "to-file", toDevice = dir / "to-null",
                      toNothing = dir / "to-nothing", source = dir / "source";
    std::ofstream(source) << "copied";
    fs::create_symlink(file, toFile);
    fs::create_symlink("/dev/null", toDevice);
    fs::create_symlink(dir / "none", toNothing);
    T_Filter filter{};
    NormaliseFilter(filter);
    const FwpImage image;
    // Each writer returns whether it wrote; every one is tried on every target below.
    const std::pair<const char*, std::function<bool(const std::string&)>> writers[] = {
        {"whole file", [](const std::string& n) { return ReplaceFileContents(n, "new"); }},
        {"filter file", [&](const std::string& n) { return SaveFilterFile(n, filter); }},
        {"FWP file", [&](const std::string& n) { return WriteFwpFile(n, image); }},
        {"copy", [&](const std::string& n) { return CopyRegularFile(source, n); }},
    };
    // Counted before `file` exists, so the check at the end allows exactly that one new name, and
    // any temporary file left beside a target raises the count.
    const size_t names = std::distance(fs::directory_iterator(dir.dir()), fs::directory_iterator());
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        for (const std::string& target : {pipe, folder, loop, toDevice, toNothing}) {
            // symlink_status does not follow links, so a writer that replaced a link or pipe by a
            // regular file would change the type seen here.
            const fs::file_type before = fs::symlink_status(target).type();
            EXPECT_FALSE(write(target)) << target;
            EXPECT_EQ(fs::symlink_status(target).type(), before) << target;
        }
        // A link to a file is followed: the file takes the content, the link stays.
        std::ofstream(file) << "old";
        EXPECT_TRUE(write(toFile));
        EXPECT_TRUE(fs::is_symlink(toFile));
        EXPECT_NE(Contents(file), "old");
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.dir()), fs::directory_iterator()), names + 1);

    // StreamAllowed lets devices and pipes through but still refuses a directory; the default use
    // refuses a device.
    EXPECT_EQ(OutputFileProblem(toNothing), "is a symbolic link to a missing file");
    EXPECT_EQ(OutputFileProblem(toDevice), "is a device, not a file");
    EXPECT_EQ(OutputFileProblem(toDevice, OutputUse::StreamAllowed), "");
    EXPECT_EQ(OutputFileProblem(pipe, OutputUse::StreamAllowed), "");
    EXPECT_EQ(OutputFileProblem(folder, OutputUse::StreamAllowed), "is a directory, not a file");
    EXPECT_EQ(OutputFileProblem(toFile), "");
}

TEST_F(NotAFile, ExportsWriteIntoDevicesAndPipesAndReplaceThemNever) {
    namespace fs = std::filesystem;
    const std::string log = dir / "log.lg8";
    {
        logtest::TestHost host;
        auto p = logtest::MakeProgram(host);
        OpenLog(*p, log, false);
        for (int i = 0; i < 50; ++i) {
            T_Telegramm te = logtest::Tele(20, 1, 40, static_cast<uint8_t>(i));
            LogTel(*p, te);
        }
        CloseLog(*p, log);
    }
    const std::string toNull = dir / "null.txt", toNullLog = dir / "null.lg8";
    fs::create_symlink("/dev/null", toNull);
    fs::create_symlink("/dev/null", toNullLog);

    // Text into a device, through a link: written into, the link stays.
    const ProgramRun text = RunCli({"export", log, "--out", toNull}, Env());
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(fs::is_symlink(toNull));

    // A log is written at places in the file: a regular file only.
    const ProgramRun lg8 = RunCli({"export", log, "--lg8", toNullLog}, Env());
    EXPECT_EQ(lg8.exitCode, 1);
    EXPECT_NE(lg8.err.find(toNullLog + ": is a device, not a file; a log is written only into a regular file"),
              std::string::npos)
        << lg8.err;
    EXPECT_TRUE(fs::is_symlink(toNullLog));

    // A capture into a named pipe arrives at its reader as it is made.
    std::string captured;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader waits on its own
    // thread while the export runs.
    std::thread reader([&] {
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
        char buf[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) captured.append(buf, static_cast<size_t>(n));
        if (fd >= 0) ::close(fd);
    });
    const ProgramRun pcap = RunCli({"export", log, "--pcap", pipe}, Env());
    // Should the export not have opened the pipe, the reader is let go.
    const int unblock = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (unblock >= 0) ::close(unblock);
    reader.join();
    EXPECT_EQ(pcap.exitCode, 0) << pcap.err;
    // A pcap file starts with a 24-byte global header whose magic number, written little-endian,
    // gives these four bytes.
    ASSERT_GE(captured.size(), 24u);
    EXPECT_EQ(captured.substr(0, 4), std::string("\xD4\xC3\xB2\xA1", 4));
    // The pipe must still be a pipe after the capture, not replaced by a file.
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A text export into a directory fails with exit code 1 and names the directory in its
    // message.
    const ProgramRun intoFolder = RunCli({"export", log, "--out", folder}, Env());
    EXPECT_EQ(intoFolder.exitCode, 1);
    EXPECT_NE(intoFolder.err.find(folder + ": is a directory"), std::string::npos) << intoFolder.err;
}

}  // namespace
}  // namespace vt8::test
