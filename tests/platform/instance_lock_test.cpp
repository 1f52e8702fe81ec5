/*
 * Checks InstanceLock, which gives each running program slot 1 or 2, and 0 once both are taken. A
 * slot is freed when its lock is destroyed or its process ends, and a move keeps it. LockDirectory
 * picks the folder for the lock files: XDG_RUNTIME_DIR when it exists, else /tmp, reporting a
 * missing folder.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/settings_fixtures.h"

namespace vt8::platform {
namespace {

TEST(InstanceLock, TwoSlotsThenNone) {
    vt8::testing::TempDir runtime;
    // Points the lock files at a fresh folder so that locks held elsewhere on the machine take no
    // slots.
    vt8::testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime.dir());
    // Each lock opens its own descriptor, so one process can play three programs.
    auto a = std::make_optional<InstanceLock>();
    InstanceLock b, c;
    EXPECT_EQ(a->slot(), 1);
    EXPECT_EQ(b.slot(), 2);
    EXPECT_EQ(c.slot(), 0);
    EXPECT_TRUE(std::filesystem::exists(runtime / "Vt8Morel1.lock"));

    a.reset();  // ends the first program
    // The temporary takes the slot that a freed and releases it at the end of the statement, so
    // the next temporary gets 1 again.
    EXPECT_EQ(InstanceLock().slot(), 1);
    InstanceLock moved(std::move(b));
    // The moved-to lock still holds slot 2.
    EXPECT_EQ(moved.slot(), 2);
    EXPECT_EQ(InstanceLock().slot(), 1);
}

// The child takes both slots and ends with _exit, which runs no destructors, so the slots can only
// come free because the process has ended.
TEST(InstanceLock, SlotsOfAnEndedProcessAreFree) {
    vt8::testing::TempDir runtime;
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock one(runtime.dir()), two(runtime.dir());
        const char slots[2] = {static_cast<char>('0' + one.slot()), static_cast<char>('0' + two.slot())};
        (void)!write(ready[1], slots, 2);
        char c;
        (void)!read(quit[0], &c, 1);  // hold the slots until the parent has looked
        _exit(0);
    }
    char slots[2] = {};
    ASSERT_EQ(read(ready[0], slots, 2), 2);
    EXPECT_EQ(std::string(slots, 2), "12");
    // While the child holds both slots, a third lock gets 0.
    EXPECT_EQ(InstanceLock(runtime.dir()).slot(), 0);

    (void)!write(quit[1], "q", 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(InstanceLock(runtime.dir()).slot(), 1);
    for (int fd : {ready[0], ready[1], quit[0], quit[1]}) close(fd);
}

// An unset variable gives /tmp; a folder that does not exist also gives /tmp and puts a message
// naming the folder into problem.
TEST(InstanceLock, LockDirectoryFallsBackToTmp) {
    {
        vt8::testing::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(LockDirectory(), "/tmp");
    }
    vt8::testing::TempDir runtime;
    {
        vt8::testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime.dir());
        EXPECT_EQ(LockDirectory(), runtime.dir());
    }
    // A folder that is not there is not a reason to refuse to start.
    vt8::testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime / "gone");
    std::string problem;
    EXPECT_EQ(LockDirectory(&problem), "/tmp");
    EXPECT_NE(problem.find(runtime / "gone" + ": no such folder"), std::string::npos) << problem;
}

}  // namespace
}  // namespace vt8::platform
