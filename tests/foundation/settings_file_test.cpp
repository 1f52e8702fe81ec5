/*
 * Tests the settings record T_Einst: its built-in values, reading it from a 3792-byte image or
 * file, and writing it back. A read is refused, leaving the target record untouched, unless the
 * size, tag, length field and version 16 all match. After a successful read, bad choices, flags,
 * counts and placements are corrected, and a foreign colour block is replaced by the built-in one.
 * The write path goes through FinishSettings and ConfigStore::ReplaceFile. A failed write must
 * leave the old file and no temporary file. Varied fills every kind of field so that byte-for-byte
 * comparisons can catch any field that gets lost.
 */
#include "core/foundation/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "core/foundation/data_directory.h"
#include "core/foundation/text_encoding.h"
#include "platform/config_store.h"
#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// SettingsImage gives the record as a byte string, so records can be compared with EXPECT_EQ and
// show the bytes when they differ.
std::string Bytes(const T_Einst& e) { return SettingsImage(e); }

// A valid record with something in every kind of field, reserved bytes included.
T_Einst Varied() {
    // Starts from the built-in settings and changes at least one field of each kind, so a
    // comparison can tell whether a field was read, kept or reset. The values are all valid, so
    // Varied() itself reads back without any change.
    T_Einst e = BuiltInSettings(0);
    e.format = 6;
    e.sprache = 1;
    e.opt[13] = true;
    e.opt[0] = false;
    e.drdrucker = 2;
    e.wtop = -30;
    e.wwidth = 1024;
    e.wstate = 3;
    e.farb.groesse = 12;
    e.farb.fi[4] = T_FarbIndex{{8, 1}};
    e.res116[5] = 0x77;
    e.res3536[255] = 0x55;
    e.online = true;
    Utf8ToShortString("/home/u/Stationen Süd.st8", e.lastsete, sizeof e.lastsete);
    Utf8ToShortString("/home/u/a.lg8", e.mru[0], sizeof e.mru[0]);
    Utf8ToShortString("/home/u/b.st8", e.mru[1], sizeof e.mru[1]);
    e.mruanz = 2;
    Utf8ToShortString("/home/u/st3.fwp", e.lastfwp, sizeof e.lastfwp);
    return e;
}

TEST(SettingsFile, BuiltInDefaults) {
    const T_Einst e = BuiltInSettings(0);
    EXPECT_EQ(e.kenn, 0x56080008u);
    EXPECT_EQ(e.lg, 3792);
    EXPECT_EQ(e.vers, 16);
    EXPECT_EQ(e.format, 3);
    EXPECT_EQ(e.sprache, 0);
    EXPECT_EQ(BuiltInSettings(1).sprache, 1);
    const bool opt[14] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(e.opt[i], opt[i]) << "option " << i;
    EXPECT_FALSE(e.online);
    EXPECT_TRUE(e.ausgonl);
    EXPECT_TRUE(e.zeit);
    EXPECT_EQ(e.mruanz, 0);
    EXPECT_EQ(e.instpfad[0], 0);

    const auto* raw = reinterpret_cast<const uint8_t*>(&e);
    // Colour block: size 9, version 1, focus 0, gap 50, then the pairs.
    const uint8_t farb[36] = {9, 0, 0, 0, 1, 0, 0, 0, 0,  0, 0,  0, 50, 0, 0, 0, 2, 15,
                              1, 15, 4, 15, 7, 15, 16, 15, 3, 15, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(raw + 80, farb, 36), 0);
    EXPECT_EQ(raw[104], 16) << "the fifth pair is the main window's";
}

TEST(SettingsFile, InvalidFilesAreIgnored) {
    TempDir tmp;
    const std::string good = Bytes(Varied());
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto patched = [&](size_t offset, int32_t value) {
        std::string b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    const Case cases[] = {
        {"3791 bytes", good.substr(0, 3791)},
        {"3793 bytes", good + '\0'},
        {"empty", ""},
        {"wrong tag", patched(0, 0x56080009)},
        {"wrong length", patched(4, 3791)},
        {"version 15", patched(8, 15)},
        {"version 17", patched(8, 17)},
    };
    for (const Case& c : cases) {
        WriteBytes(tmp / "s.ein", c.bytes);
        T_Einst e = BuiltInSettings(1);
        EXPECT_FALSE(ReadSettingsFile(tmp / "s.ein", e)) << c.what;
        // A failed read leaves the target record exactly as it was, down to every byte.
        EXPECT_EQ(Bytes(e), Bytes(BuiltInSettings(1))) << c.what;
    }
    // Neither a missing file nor a directory in its place does harm.
    T_Einst e = BuiltInSettings(1);
    EXPECT_FALSE(ReadSettingsFile(tmp / "missing.ein", e));
    std::filesystem::create_directory(tmp / "dir.ein");
    EXPECT_FALSE(ReadSettingsFile(tmp / "dir.ein", e));
    EXPECT_EQ(Bytes(e), Bytes(BuiltInSettings(1)));

    WriteBytes(tmp / "s.ein", good);
    EXPECT_TRUE(ReadSettingsFile(tmp / "s.ein", e));
    EXPECT_EQ(Bytes(e), good);
}

TEST(SettingsFile, ForeignColourBlockGetsTheBuiltInColours) {
    for (const char* what : {"version 0", "version 2", "index 20"}) {
        T_Einst stored = Varied();
        if (std::string(what) == "version 0") stored.farb.vers = 0;
        if (std::string(what) == "version 2") stored.farb.vers = 2;
        if (std::string(what) == "index 20") stored.farb.fi[2].hg = 20;
        T_Einst e = BuiltInSettings(0);
        // The colour block is replaced when its version is not 1 or when a colour index is out of
        // range. Every other field is taken from the file.
        ASSERT_TRUE(ParseSettingsImage(Bytes(stored), e)) << what;
        std::string expected = Bytes(stored);
        const T_FarbBlock builtIn = BuiltInFarbBlock();
        std::memcpy(expected.data() + 80, &builtIn, sizeof builtIn);
        EXPECT_EQ(Bytes(e), expected) << what << ": all other fields kept";
    }
}

TEST(SettingsFile, StoredValuesAreMadeSafe) {
    std::string bytes = Bytes(Varied());
    // An option byte of 7 and an online byte of 2 are read as 1. A recent-file count of 9 is cut
    // to 6. A language with no catalogue leaves the language that was set before the read.
    bytes[28 + 3] = 7;   // an option byte
    bytes[204] = 2;      // online
    int32_t value = 9;   // mruanz
    std::memcpy(bytes.data() + 56, &value, 4);
    value = 5;  // a language without a catalogue
    std::memcpy(bytes.data() + 24, &value, 4);
    T_Einst e = BuiltInSettings(0);
    ASSERT_TRUE(ParseSettingsImage(bytes, e));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&e)[28 + 3], 1);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&e)[204], 1);
    EXPECT_EQ(e.mruanz, 6);
    EXPECT_EQ(e.sprache, 0) << "the language before reading stays";

    value = -4;
    std::memcpy(bytes.data() + 56, &value, 4);
    ASSERT_TRUE(ParseSettingsImage(bytes, e));
    // A negative count becomes 0, so no recent files are listed.
    EXPECT_EQ(e.mruanz, 0);
    EXPECT_TRUE(StoredRecentFiles(e).empty());
}

TEST(SettingsFile, EveryNumberIsKeptInItsRange) {
    // Offset, value stored, value read. A choice out of range takes the
    // built-in value, a count or a placement the nearest end of its range.
    const struct {
        size_t offset;
        int32_t stored;
        int32_t read;
    } cases[] = {
        {offsetof(T_Einst, format), 99, 3},  {offsetof(T_Einst, format), 1, 3},
        {offsetof(T_Einst, format), 8, 8},   {offsetof(T_Einst, drausg), 3, 0},
        {offsetof(T_Einst, drausg), 2, 2},   {offsetof(T_Einst, drdrucker), -7, -1},
        {offsetof(T_Einst, drdatei), 1 << 30, 100000}, {offsetof(T_Einst, wtop), INT32_MIN, -100000},
        {offsetof(T_Einst, wleft), -40, -40}, {offsetof(T_Einst, wheight), -1, 0},
        {offsetof(T_Einst, wwidth), INT32_MAX, 100000}, {offsetof(T_Einst, wstate), 2, 0},
        {offsetof(T_Einst, wstate), 3, 3},
        {offsetof(T_Einst, farb) + offsetof(T_FarbBlock, groesse), 200, 10},
        {offsetof(T_Einst, farb) + offsetof(T_FarbBlock, groesse), 16, 16},
        {offsetof(T_Einst, farb) + offsetof(T_FarbBlock, ilo), -3, 0},
        {offsetof(T_Einst, farb) + offsetof(T_FarbBlock, leerzl), 5000, 1000},
        {offsetof(T_Einst, farb) + offsetof(T_FarbBlock, leerzl), -5, 0},
    };
    for (const auto& c : cases) {
        std::string bytes = Bytes(Varied());
        std::memcpy(bytes.data() + c.offset, &c.stored, 4);
        T_Einst e = BuiltInSettings(0);
        ASSERT_TRUE(ParseSettingsImage(bytes, e));
        int32_t read = 0;
        std::memcpy(&read, reinterpret_cast<const char*>(&e) + c.offset, 4);
        EXPECT_EQ(read, c.read) << "offset " << c.offset << " stored " << c.stored;
        // What is written back is what was read.
        EXPECT_EQ(SettingsImage(e).substr(c.offset, 4), std::string(reinterpret_cast<const char*>(&read), 4));
    }
}

TEST(SettingsFile, WrittenFileReadsBackByteForByte) {
    TempDir tmp;
    vt8::platform::ConfigStore store(tmp / "conf");
    T_AllgVar av;
    av.TxtList = testing::FileNameTexts();
    av.DataDir = tmp.dir();
    av.pnr = 1;
    av.first = true;
    av.dtSeTeLi = "/home/u/Stationen Süd.st8";
    av.dtfwp = "/home/u/st3.fwp";

    T_Einst e = Varied();
    Utf8ToShortString("/opt/installer/x.ein", e.instpfad, sizeof e.instpfad);
    // FinishSettings writes Vt8Einst.ein in av.DataDir and saves the data directory in the config
    // store.
    ASSERT_TRUE(FinishSettings(av, e, store));
    const std::string file = ReadBytes(tmp / "Vt8Einst.ein");
    // The installer path is cleared before writing, so the file equals the image of Varied()
    // without it.
    EXPECT_EQ(file, Bytes(Varied())) << "instpfad is written empty";
    // lastsete starts at offset 464 with a length byte. "/home/u/Stationen S" is 19 characters, so
    // byte 1 + 19 is 'ü', which Windows-1252 writes as the single byte 0xFC.
    EXPECT_EQ(static_cast<uint8_t>(file[464 + 1 + 19]), 0xFC) << "short strings are Windows-1252";

    T_Einst back = BuiltInSettings(1);
    ASSERT_TRUE(ReadSettingsFile(tmp / "Vt8Einst.ein", back));
    EXPECT_EQ(Bytes(back), file);
    EXPECT_EQ(ShortStringToUtf8(back.lastsete, sizeof back.lastsete), av.dtSeTeLi);
    EXPECT_EQ(StoredRecentFiles(back), (std::vector<std::string>{"/home/u/a.lg8", "/home/u/b.st8"}));
    EXPECT_EQ(store.ReadDataDirectory(), tmp.dir());
}

TEST(SettingsFile, NothingIsWrittenWithoutCatalogueOrSlot) {
    TempDir tmp;
    vt8::platform::ConfigStore store(tmp / "conf");
    T_AllgVar av;
    av.DataDir = tmp.dir();
    av.pnr = 1;
    av.first = true;
    T_Einst e = BuiltInSettings(1);
    av.TxtList.resize(100);
    // A catalogue of only 100 texts stops the write. So does av.first being false, even once the
    // catalogue is complete. The empty directory shows that nothing was written in either case.
    EXPECT_FALSE(FinishSettings(av, e, store));
    av.TxtList = testing::FileNameTexts();
    av.first = false;
    EXPECT_FALSE(FinishSettings(av, e, store));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.dir()));
}

TEST(SettingsFile, LongNamesAreCutTo255Characters) {
    T_Einst e = BuiltInSettings(1);
    const std::string longName(300, 'x');
    PrepareSettingsForWrite(e, longName, "");
    // The length byte can hold at most 255, so a 300-character name is cut to its first 255
    // characters.
    EXPECT_EQ(e.lastsete[0], 255);
    EXPECT_EQ(ShortStringToUtf8(e.lastsete, sizeof e.lastsete), longName.substr(0, 255));

    // Only the first six recent files are kept, in the order given.
    StoreRecentFiles(e, {"1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_EQ(e.mruanz, 6);
    EXPECT_EQ(StoredRecentFiles(e).front(), "1");
}

TEST(SettingsFile, FailedWriteLeavesTheOldFile) {
    TempDir tmp;
    const std::string path = tmp / "Vt8Einst.ein";
    const std::string old = Bytes(Varied());
    WriteBytes(path, old);

    // A child that may write only 1000 bytes per file stands in for a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, writing past the limit makes the write call fail instead of
        // killing the child. The exit code carries the result: 0 means ReplaceFile reported
        // failure.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        vt8::platform::ConfigStore store(tmp / "conf");
        const bool written = store.ReplaceFile(path, Bytes(BuiltInSettings(1)));
        _exit(written ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report its failure";
    EXPECT_EQ(ReadBytes(path), old);
    // Only the old settings file is left in the directory, with its contents unchanged.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir()), {}), 1) << "no temporary file left";
}

}  // namespace
}  // namespace vt8
