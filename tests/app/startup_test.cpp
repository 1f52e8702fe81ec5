/*
 * Checks the start and the end of the program: its results (Running, NoCatalogue, NoSlot), the
 * files it creates in the data directory, the settings and catalogue it picks, and the files and
 * online word given on the command line. FinishProgram is checked both after a good start and
 * after a refused one, and then the settings and config files show what was written. Instance
 * slots come from platform::InstanceLock objects in a temporary directory; slot 2 uses file names
 * with a 2 suffix. Port opening is watched through the fixture's port1 to show the delay of six
 * ticks after the start.
 */
#include "core/app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"
#include "core/log/log_file.h"
#include "core/send/send_def_file.h"
#include "platform/instance_lock.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using vt8::testing::ReadBytes;
using vt8::testing::WriteBytes;

// Counts every entry of a directory, used to show that a refused start writes nothing.
size_t FilesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

class Startup : public AppTest {};

TEST_F(Startup, WithoutTheGermanCatalogueTheProgramEndsBeforeAnythingElse) {
    // With the German catalogue removed the start ends at once with one error notice, an empty
    // data directory, and no config file from FinishProgram.
    fs::remove(progDir / "Vt8Text.ger");
    EXPECT_EQ(Start(), StartupResult::NoCatalogue);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].symbol, NoticeSymbol::Error);
    EXPECT_EQ(FilesIn(dataDir.dir()), 0u);
    EXPECT_FALSE(FinishProgram(*p, storage));
    EXPECT_FALSE(fs::exists(configDir / "DemoVantor8.conf"));
}

TEST_F(Startup, FirstStartBuildsTheRecordsAndTheFilesOfItsInstance) {
    ASSERT_EQ(Start(), StartupResult::Running);
    const T_AllgVar& av = p->av;
    EXPECT_EQ(av.DataDir, dataDir.dir());
    EXPECT_EQ(av.pnr, 1);
    EXPECT_EQ(p->einst.sprache, 1);  // the user's language, no settings yet
    EXPECT_EQ(Txt(av.TxtList, 674), "Online");
    EXPECT_EQ(av.dtSeTeLi, Data("Vt8SeTe.se8"));
    EXPECT_EQ(av.dtlog, Data("Vt8Log.lg8"));
    EXPECT_EQ(av.dtTxt, progDir / "Vt8Texte.txt");
    EXPECT_TRUE(fs::exists(av.dtlog));
    EXPECT_TRUE(host.notices.empty()) << "a missing default send definition file is no error";
    // Built-in definitions named from the catalogue, channel 1 at the baud of
    // its list entry, channel 2 a copy with its own directions and station.
    EXPECT_EQ(ShortStringToUtf8(p->seTe.te[0].def.bez, 28), Txt(av.TxtList, 50));  // its type's name
    EXPECT_EQ(ShortStringToUtf8(p->seLi.li[11].def.bez, 28), Txt(av.TxtList, 1187) + "12");
    EXPECT_EQ(p->com1.bp.baud, 1200);
    EXPECT_EQ(p->com2.bp.baud, 1200);
    EXPECT_EQ(p->com2.em.enr, 3);
    EXPECT_EQ(p->com2.se.snr, 4);
    EXPECT_EQ(p->com2.bp.st.a[0], 2);
    // The ports are due to open six ticks after the start.
    EXPECT_EQ(av.OpenUhr, av.Tick + 6);

    // Finishing stores the last send definition file in the settings and the data directory in the
    // config file.
    EXPECT_TRUE(FinishProgram(*p, storage));
    T_Einst stored = BuiltInSettings(0);
    ASSERT_TRUE(ReadSettingsFile(Data("Vt8Einst.cfg"), stored));
    EXPECT_EQ(ShortStringToUtf8(stored.lastsete, 256), Data("Vt8SeTe.se8"));
    EXPECT_NE(ReadBytes(configDir / "DemoVantor8.conf").find(dataDir.dir()), std::string::npos);
}

TEST_F(Startup, TheSecondInstanceUsesItsOwnFilesAndAThirdGetsNoSlot) {
    testing::TempDir locks;
    // Two slots are handed out; the third lock gets 0, which means no slot.
    platform::InstanceLock first(locks.dir()), second(locks.dir()), third(locks.dir());
    ASSERT_EQ(first.slot(), 1);
    ASSERT_EQ(second.slot(), 2);
    ASSERT_EQ(third.slot(), 0);

    ASSERT_EQ(Start({}, second.slot()), StartupResult::Running);
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log2.lg8"));
    EXPECT_EQ(p->av.dtSeTeLi, Data("Vt8SeTe2.se8"));
    EXPECT_TRUE(FinishProgram(*p, storage));
    EXPECT_TRUE(fs::exists(Data("Vt8Einst2.cfg")));
    EXPECT_FALSE(fs::exists(Data("Vt8Einst.cfg")));

    const size_t files = FilesIn(dataDir.dir());
    const std::string key = ReadBytes(configDir / "DemoVantor8.conf");
    p = NewProgram();
    // A start without a slot must neither create data files nor change the config file.
    EXPECT_EQ(Start({}, third.slot()), StartupResult::NoSlot);
    EXPECT_FALSE(FinishProgram(*p, storage));
    EXPECT_EQ(FilesIn(dataDir.dir()), files);
    EXPECT_EQ(ReadBytes(configDir / "DemoVantor8.conf"), key);
}

TEST_F(Startup, TakesTheSettingsOrFallsBackToTheGermanCatalogue) {
    T_Einst e = BuiltInSettings(0);
    e.farb.groesse = 20;
    e.online = false;
    WriteBytes(Data("Vt8Einst.cfg"), SettingsImage(e));
    storage.WriteDataDirectory(dataDir.dir());
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_EQ(p->einst.sprache, 0);
    EXPECT_EQ(Txt(p->av.TxtList, 674), "Online");
    EXPECT_EQ(Txt(p->av.TxtList, 585), "Zähler zurückgesetzt");
    // A font size of 20, outside 8..16, becomes 10.
    EXPECT_EQ(p->einst.farb.groesse, 10) << "a font size outside 8..16";

    // English chosen, but its catalogue is broken: German, complete, instead.
    e.sprache = 1;
    WriteBytes(Data("Vt8Einst.cfg"), SettingsImage(e));
    // An English catalogue with a single text counts as broken, so German is used, and there is
    // one notice.
    WriteBytes(progDir / "Vt8Text.usa", "0000  only one text\n");
    p = NewProgram();
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_EQ(p->einst.sprache, 0);
    EXPECT_EQ(Txt(p->av.TxtList, 585), "Zähler zurückgesetzt");
    EXPECT_EQ(host.notices.size(), 1u);
}

TEST_F(Startup, CommandLineFilesAndTheOnlineWord) {
    // A send definition file that puts channel 1 on port 1, and a log.
    ASSERT_EQ(Start(), StartupResult::Running);
    p->com1.bp.cnr = 1;
    // The file holds zykpt 77 while memory is set back to 10, so 77 afterwards shows that the file
    // was read.
    p->com1.bp.zykpt = 77;
    ASSERT_TRUE(WriteSendDefFile(*p, Data("mine.se8")).ok);
    p->com1.bp.zykpt = 10;
    CloseLog(*p, p->av.dtlog);
    p = NewProgram();
    host.notices.clear();

    // Arguments are a send definition file, a nonexistent log, and the word online.
    ASSERT_EQ(Start({Data("mine.se8"), Data("gone.lg8"), "online"}), StartupResult::Running);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"The file " + Data("gone.lg8") + " does not exist."});
    EXPECT_EQ(p->av.dtSeTeLi, Data("mine.se8"));
    EXPECT_EQ(p->com1.bp.zykpt, 77) << "read again after the log's header";
    // logopt stays off because the named log could not be opened.
    EXPECT_FALSE(p->av.logopt);
    EXPECT_TRUE(p->einst.online);
    EXPECT_FALSE(p->com1.se.open);
    Ticks(6);
    // Online is set at once, but port 1 opens only on the seventh tick, with number 1.
    EXPECT_FALSE(p->com1.se.open) << "the ports open six ticks after the start";
    Ticks(1);
    EXPECT_TRUE(p->com1.se.open);
    EXPECT_EQ(port1.openedAs, 1);
    EXPECT_TRUE(p->einst.ausgonl);
}

TEST_F(Startup, APortThatDoesNotExistStartsOffline) {
    T_Einst e = BuiltInSettings(1);
    e.online = true;
    WriteBytes(Data("Vt8Einst.cfg"), SettingsImage(e));
    storage.WriteDataDirectory(dataDir.dir());
    ASSERT_EQ(Start(), StartupResult::Running);
    // The stored port 7 is kept in the parameters, but the start falls back to offline and never
    // tries to open it.
    p->com1.bp.cnr = 7;  // port 7 is not there
    ASSERT_TRUE(WriteSendDefFile(*p, p->av.dtSeTeLi).ok);
    CloseLog(*p, p->av.dtlog);

    p = NewProgram();
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_EQ(p->com1.bp.cnr, 7);
    EXPECT_FALSE(p->einst.online);
    Ticks(7);
    EXPECT_FALSE(p->com1.se.open);
    EXPECT_EQ(port1.openCount, 0);
}

}  // namespace
}  // namespace vt8::test
