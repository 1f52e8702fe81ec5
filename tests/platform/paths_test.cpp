/*
 * Checks where the program finds its folders and files: the per-user data folder and config file
 * from the XDG variables and HOME, the program directory beside the executable or under an install
 * prefix, the config file that remembers the data folder, the first-start set-up that copies
 * default files into the user's data folder, and the language from the locale variables.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/foundation/data_directory.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"
#include "platform/config_store.h"
#include "platform/locale_language.h"
#include "support/settings_fixtures.h"

namespace vt8::platform {
namespace {

namespace fs = std::filesystem;
using vt8::testing::ReadBytes;
using vt8::testing::ScopedEnv;
using vt8::testing::TempDir;
using vt8::testing::WriteBytes;

// Only an absolute XDG value counts; an unset, empty or relative one falls back to .local/share or
// .config under HOME.
TEST(Paths, FollowTheXdgVariables) {
    struct Case {
        std::optional<std::string> dataHome, configHome;
        std::string appData, config;
    };
    const Case cases[] = {
        {"/xd", "/xc", "/xd/Morelsoft/DemoVantor8/", "/xc/Morelsoft/DemoVantor8.conf"},
        {std::nullopt, std::nullopt, "/h/.local/share/Morelsoft/DemoVantor8/", "/h/.config/Morelsoft/DemoVantor8.conf"},
        {"", "", "/h/.local/share/Morelsoft/DemoVantor8/", "/h/.config/Morelsoft/DemoVantor8.conf"},
        // Relative paths in these variables are ignored.
        {"rel/d", "rel/c", "/h/.local/share/Morelsoft/DemoVantor8/", "/h/.config/Morelsoft/DemoVantor8.conf"},
    };
    ScopedEnv home("HOME", "/h");
    for (const Case& c : cases) {
        ScopedEnv d("XDG_DATA_HOME", c.dataHome);
        ScopedEnv k("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(AppDataDirectory(), c.appData);
        EXPECT_EQ(ConfigFilePath(), c.config);
    }
}

// The executable's own folder is the program directory only when a text catalogue lies beside it;
// otherwise it is share/vantor8/ under the prefix above bin.
TEST(Paths, ProgramDirectoryIsTheBuildTreeOrTheInstalledShare) {
    TempDir prefix;
    fs::create_directories(prefix / "bin");
    const std::string exe = prefix / "bin/vantor8";
    EXPECT_EQ(InstallPrefixFor(exe), prefix.dir());
    EXPECT_EQ(ProgramDirectoryFor(exe), prefix / "share/vantor8/");
    WriteBytes(prefix / "bin/Vt8Text.ger", "");
    EXPECT_EQ(ProgramDirectoryFor(exe), prefix / "bin/");
    EXPECT_FALSE(ExecutablePath().empty());
}

// A prefix is taken if it holds a catalogue, its own before the built one; with no catalogue
// anywhere, and with an empty built prefix, the answer is its own prefix.
TEST(Paths, ProgramDirectoryFallsBackToTheBuiltInstallPrefix) {
    TempDir copy, built;
    fs::create_directories(copy / "bin");
    fs::create_directories(built / "share/vantor8");
    const std::string exe = copy / "bin/vantor8";
    // Nothing beside the program nor in its own prefix: the built prefix.
    WriteBytes(built / "share/vantor8/Vt8Text.usa", "");
    EXPECT_EQ(ProgramDirectoryFor(exe, built.dir()), built / "share/vantor8/");
    // Its own prefix comes before the built one.
    fs::create_directories(copy / "share/vantor8");
    WriteBytes(copy / "share/vantor8/Vt8Text.ger", "");
    EXPECT_EQ(ProgramDirectoryFor(exe, built.dir()), copy / "share/vantor8/");
    // Without a catalogue anywhere: its own prefix, as before.
    fs::remove(built / "share/vantor8/Vt8Text.usa");
    fs::remove(copy / "share/vantor8/Vt8Text.ger");
    EXPECT_EQ(ProgramDirectoryFor(exe, built.dir()), copy / "share/vantor8/");
    EXPECT_EQ(ProgramDirectoryFor(exe, ""), copy / "share/vantor8/");
}

// The store writes a General section with DataDirectory, keeps other lines when the value changes
// and writes every line end as a bare newline; a value with a line break is refused and leaves the
// stored one, and an empty value reads as none.
TEST(ConfigStore, RemembersTheDataDirectory) {
    TempDir tmp;
    const std::string path = tmp / "cfg/Morelsoft/DemoVantor8.conf";
    ConfigStore store(path);
    EXPECT_EQ(store.ReadDataDirectory(), std::nullopt);
    ASSERT_TRUE(store.WriteDataDirectory("/data/a/"));
    EXPECT_EQ(ReadBytes(path), "[General]\nDataDirectory=/data/a/\n");
    EXPECT_EQ(store.ReadDataDirectory(), "/data/a/");

    // Other lines of the file survive a change of the value.
    WriteBytes(path, "# mine\r\n[General]\r\nDataDirectory=/old/\r\nOther=1\r\n");
    ASSERT_TRUE(store.WriteDataDirectory("/data/b/"));
    EXPECT_EQ(ReadBytes(path), "# mine\n[General]\nDataDirectory=/data/b/\nOther=1\n");
    EXPECT_EQ(ConfigStore(path).ReadDataDirectory(), "/data/b/");

    EXPECT_FALSE(store.WriteDataDirectory("/data/c/\nOther=2"));
    EXPECT_EQ(store.ReadDataDirectory(), "/data/b/");

    WriteBytes(path, "DataDirectory=\n");
    EXPECT_EQ(store.ReadDataDirectory(), std::nullopt);
}

// A program directory with catalogue-named default files and a temporary home.
struct FirstStart : ::testing::Test {
    TempDir home, prog, install;
    // Members start in declaration order, so HOME and the cleared XDG variables are in place
    // before store asks ConfigFilePath for its path.
    ScopedEnv homeEnv{"HOME", home.dir()};
    ScopedEnv dataHome{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv configHome{"XDG_CONFIG_HOME", std::nullopt};
    ConfigStore store{ConfigFilePath()};
    T_AllgVar av;
    T_Einst einst{};

    // av.first marks a first start; pnr selects the instance whose file names are used.
    FirstStart() {
        av.TxtList = vt8::testing::FileNameTexts();
        av.pnr = 1;
        av.first = true;
    }
    SystemFolders Folders() const { return {prog.dir(), AppDataDirectory(), install.dir()}; }
    void Start() { StartSettings(av, einst, Folders(), store, 0, 11); }
};

// On a first start the data folder becomes the XDG default under HOME, the default files are
// copied there and dtlog points at the copied log; the config file gets the folder only from
// FinishSettings.
TEST_F(FirstStart, MovesTheDefaultFilesToTheUsersDataFolder) {
    WriteBytes(prog / "Vt8Log.lg8", "demo log");
    WriteBytes(prog / "Vt8SeTe.st8", "demo definitions");
    Start();
    const std::string appData = home / ".local/share/Morelsoft/DemoVantor8/";
    EXPECT_EQ(av.DataDir, appData);
    EXPECT_EQ(av.dtlog, appData + "Vt8Log.lg8");
    EXPECT_EQ(ReadBytes(appData + "Vt8Log.lg8"), "demo log");
    EXPECT_EQ(ReadBytes(appData + "Vt8SeTe.st8"), "demo definitions");
    EXPECT_EQ(einst.sprache, 0) << "the default language";
    EXPECT_EQ(store.ReadDataDirectory(), std::nullopt) << "remembered only at the end of the run";

    // The end of the run writes both; the next start finds them.
    einst.sprache = 1;
    einst.opt[10] = true;
    av.dtfwp = "/x/st.fwp";
    // FinishSettings writes the settings file into the data folder, not the program directory, and
    // records that folder in the config file.
    ASSERT_TRUE(FinishSettings(av, einst, store));
    EXPECT_EQ(store.ReadDataDirectory(), appData);
    EXPECT_TRUE(fs::exists(appData + "Vt8Einst.ein"));
    EXPECT_FALSE(fs::exists(prog / "Vt8Einst.ein"));

    T_AllgVar next;
    next.TxtList = av.TxtList;
    next.pnr = 1;
    // A later start without first finds the remembered folder and reads the settings back, except
    // opt[10], which every start clears.
    StartSettings(next, einst, Folders(), store, 0, 11);
    EXPECT_EQ(next.DataDir, appData);
    EXPECT_EQ(next.dtlog, "") << "no first-start set-up";
    EXPECT_EQ(einst.sprache, 1);
    EXPECT_FALSE(einst.opt[10]) << "switched off at every start";
    EXPECT_EQ(next.dtfwp, "/x/st.fwp");
}

// Instance 2 copies only files named for instance 2 and leaves a file the user already has
// untouched.
TEST_F(FirstStart, NeverOverwritesTheUsersFiles) {
    WriteBytes(prog / "Vt8Log.lg8", "demo log");
    WriteBytes(prog / "Vt8SeTe2.st8", "demo definitions 2");
    const std::string appData = home / ".local/share/Morelsoft/DemoVantor8/";
    fs::create_directories(appData);
    WriteBytes(appData + "Vt8Log2.lg8", "the user's log");
    av.pnr = 2;
    Start();
    EXPECT_EQ(av.DataDir, appData);
    EXPECT_EQ(ReadBytes(appData + "Vt8Log2.lg8"), "the user's log");
    EXPECT_EQ(ReadBytes(appData + "Vt8SeTe2.st8"), "demo definitions 2");
    EXPECT_FALSE(fs::exists(appData + "Vt8Log.lg8")) << "instance 1's files are not instance 2's";
}

TEST_F(FirstStart, WithoutAUsableDataFolderStaysInTheProgramDirectory) {
    // A plain file at .local makes the data folder impossible to create, so the program directory
    // stays the data folder and no log is set up.
    WriteBytes(home / ".local", "a file where the folder should be");
    Start();
    EXPECT_EQ(av.DataDir, prog.dir());
    EXPECT_EQ(av.dtlog, "");
}

// A remembered folder that is gone falls back to the default; one stored without its trailing
// delimiter is accepted and returned with it.
TEST_F(FirstStart, RememberedDirectoryMustExist) {
    ASSERT_TRUE(store.WriteDataDirectory(home / "gone/"));
    Start();
    EXPECT_EQ(av.DataDir, home / ".local/share/Morelsoft/DemoVantor8/");

    TempDir chosen;
    // substr drops the last character, the delimiter that ends chosen.dir().
    ASSERT_TRUE(store.WriteDataDirectory(chosen.dir().substr(0, chosen.dir().size() - 1)));
    Start();
    EXPECT_EQ(av.DataDir, chosen.dir()) << "with a trailing delimiter";
}

// The program directory's settings name a path in instpfad; its folder becomes the data folder
// only when it exists and lies outside the install prefix, otherwise the default under HOME is
// used.
TEST_F(FirstStart, InstallerSettingsRedirectOnlyOutsideTheInstallPrefix) {
    TempDir placed;
    fs::create_directories(install / "share/vantor8");
    struct Case {
        std::string instpfad, dataDir;
    };
    const Case cases[] = {
        {placed / "Vt8Einst.ein", placed.dir()},
        {install / "share/vantor8/Vt8Einst.ein", home / ".local/share/Morelsoft/DemoVantor8/"},
        {placed / "missing/Vt8Einst.ein", home / ".local/share/Morelsoft/DemoVantor8/"},
        {"", home / ".local/share/Morelsoft/DemoVantor8/"},
    };
    for (const Case& c : cases) {
        T_Einst placedSettings = BuiltInSettings(1);
        placedSettings.format = 7;
        Utf8ToShortString(c.instpfad, placedSettings.instpfad, sizeof placedSettings.instpfad);
        WriteBytes(prog / "Vt8Einst.ein", SettingsImage(placedSettings));
        Start();
        EXPECT_EQ(av.DataDir, c.dataDir) << c.instpfad;
        EXPECT_EQ(einst.format, 7) << "the program directory's settings are used";
    }
}

// LC_ALL, then LC_MESSAGES, then LANG: the first non-empty one decides, a German locale giving 0
// and anything else, C and POSIX included, giving 1; with no variable set the result is 1.
TEST(LocaleLanguage, FirstNonEmptyVariableDecides) {
    struct Case {
        const char *all, *messages, *lang;
        int language;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {nullptr, nullptr, "de_DE.UTF-8", 0},
        {nullptr, nullptr, "en_GB.UTF-8", 1},
        {nullptr, "de_AT", "en_US", 0},
        {"C", "de_DE", "de_DE", 1},
        {"", "", "de_CH", 0},
        {"de", nullptr, nullptr, 0},
        {"POSIX", nullptr, nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.all, c.messages, c.lang), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");

    // DefaultLanguage reads the same three variables from the environment; with LC_ALL unset,
    // LC_MESSAGES decides.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedEnv lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(DefaultLanguage(), 0);
}

}  // namespace
}  // namespace vt8::platform
