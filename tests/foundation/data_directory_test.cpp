/*
 * Tests CopyDataFile, which copies a whole file to a new path and returns false when the source
 * and target are the same, the source is missing, the target exists and replacing is not allowed,
 * or the target cannot be written. In each of these failing cases the target directory is left as
 * it was.
 */
#include "core/foundation/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

TEST(CopyDataFile, CopiesWholeFilesAndKeepsWhatItMayNotReplace) {
    testing::TempDir a, b;
    // 100000 bytes, so the test needs the whole file copied and not just its first part.
    WriteBytes(a / "log.lg8", std::string(100000, 'L'));
    WriteBytes(b / "log.lg8", "old");

    EXPECT_FALSE(CopyDataFile(a / "log.lg8", a / "log.lg8", true)) << "same name";
    EXPECT_FALSE(CopyDataFile(a / "none.lg8", b / "none.lg8", true)) << "no source";
    EXPECT_FALSE(std::filesystem::exists(b / "none.lg8"));

    // With replace set to false an existing target is kept, and its old contents stay.
    EXPECT_FALSE(CopyDataFile(a / "log.lg8", b / "log.lg8", false));
    EXPECT_EQ(ReadBytes(b / "log.lg8"), "old");
    EXPECT_TRUE(CopyDataFile(a / "log.lg8", b / "log.lg8", true));
    EXPECT_EQ(ReadBytes(b / "log.lg8"), ReadBytes(a / "log.lg8"));

    // A target that cannot be written leaves nothing behind.
    EXPECT_FALSE(CopyDataFile(a / "log.lg8", b / "no/such/dir.lg8", true));
    // Only the earlier log.lg8 is in the directory, so the failed copy left no partial or
    // temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(b.dir()), {}), 1);
}

}  // namespace
}  // namespace vt8
