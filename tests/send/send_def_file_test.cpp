/*
 * Tests for the binary send-definition file that holds the general parameters, the channel
 * parameters, the telegram slots, the list slots and an element-file name block. SendDefImage
 * builds the fixed-size image and ApplySendDefImage takes one back. WriteSendDefFile and
 * ReadSendDefFile wrap these two with file handling and report a result. The tests cover a
 * byte-identical round trip, the fixed offsets of each block, the shorter layout without the name
 * block, and refusal of a file with a wrong size or tag before anything changes. They also cover
 * skipping every block from one with a wrong size field onward, clamping each field into its
 * range, and surviving random bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "core/send/send_control.h"
#include "core/send/send_def_file.h"
#include "core/send/send_objects.h"
#include "support/settings_fixtures.h"
#include "send/send_fixtures.h"

namespace vt8 {

namespace {

using testing::MakeProgram;
using testing::Row;
using testing::TempDir;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the stream reaches its end at once.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites sizeof v bytes at ofs with v's bytes in host order. Nothing checks bounds, so callers
// keep ofs + sizeof v inside the image.
template <typename T>
void PutAt(std::string& image, size_t ofs, T v) {
    std::memcpy(image.data() + ofs, &v, sizeof v);
}

// A program whose definitions differ from the defaults everywhere it counts.
std::unique_ptr<Program> FilledProgram() {
    // Every value set here lies inside the range the reader clamps to (anst cycles through 0..4,
    // for example), so a read-back compares equal instead of being clamped.
    auto p = MakeProgram();
    p->ap.prot = 1;
    p->ap.vka = 1;
    p->com1.bp.cnr = 7;
    p->com2.bp.baud = 1200;
    for (int n = 0; n < kSendSlots; ++n) {
        T_SeTe& te = p->seTe.te[n];
        te.def.anst = n % 5;
        te.def.min = n;
        te.def.wzt = 1000 * n;
        te.anz = 8 * n;
        for (int i = 0; i < 264; ++i) te.daten[i] = static_cast<uint8_t>(i * (n + 1));
        T_SeLi& li = p->seLi.li[n];
        for (int r = 0; r < 36 * n; ++r) li.objs[r] = Row(r % 3 == 0, r % 77, r % 1024, static_cast<uint8_t>(r));
    }
    p->av.dtTxt = "/home/jörg/elements.txt";
    // Stopping and counting give the run-state fields the values that reading also sets up. The
    // raw memcmp in SameDefinitions relies on that.
    StopAll(*p);
    CountAll(*p);
    return p;
}

// Compares the telegram and list blocks as raw bytes, padding and run-state fields included, so
// both programs must have gone through the same stop and count steps.
bool SameDefinitions(const Program& a, const Program& b) {
    return std::memcmp(&a.seTe, &b.seTe, sizeof a.seTe) == 0 && std::memcmp(&a.seLi, &b.seLi, sizeof a.seLi) == 0;
}

// A writer callback that fails every write. It lets a test make WriteSendDefFile fail without
// touching the disk.
bool RefuseAll(const std::string&, std::string_view) { return false; }

}  // namespace

TEST(SendDefFile, WrittenAndReadBackIsByteIdentical) {
    TempDir dir;
    auto a = FilledProgram();
    // Set beforehand so the test can show that a successful write clears it.
    a->av.setelisav = true;
    const SendFileResult w = WriteSendDefFile(*a, dir / "a.se8");
    ASSERT_TRUE(w.ok) << w.message;
    EXPECT_FALSE(a->av.setelisav);
    const std::string first = FileBytes(dir / "a.se8");
    ASSERT_EQ(first.size(), kSdfSize);

    auto b = MakeProgram();
    // A value that differs from the writer's, to show the reader leaves maxlog alone.
    b->ap.maxlog = 33;
    const SendFileResult r = ReadSendDefFile(*b, dir / "a.se8", dir / "default.se8");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(b->av.dtSeTeLi, dir / "a.se8");
    EXPECT_EQ(b->av.dtTxt, "/home/jörg/elements.txt");
    EXPECT_EQ(b->ap.maxlog, 33);  // never taken from the file
    // Aligning maxlog lets the image written from b at the end match a's image byte for byte.
    b->ap.maxlog = a->ap.maxlog;
    EXPECT_TRUE(SameDefinitions(*a, *b));
    EXPECT_EQ(b->com1.bp.cnr, 7);
    EXPECT_EQ(b->ap.prot, 1);

    // A second write from the program that was read must reproduce the first file exactly, so
    // nothing is lost or changed on the way through.
    ASSERT_TRUE(WriteSendDefFile(*b, dir / "b.se8").ok);
    EXPECT_EQ(FileBytes(dir / "b.se8"), first);
}

TEST(SendDefFile, TheBuiltInDefaultsSurviveARoundTrip) {
    TempDir dir;
    auto a = MakeProgram();
    StopAll(*a);
    CountAll(*a);
    ASSERT_TRUE(WriteSendDefFile(*a, dir / "d.se8").ok);
    // b starts out filled, so equality proves that reading replaces every filled slot with the
    // defaults. An empty default path is passed because the file exists.
    auto b = FilledProgram();
    ASSERT_TRUE(ReadSendDefFile(*b, dir / "d.se8", "").ok);
    EXPECT_TRUE(SameDefinitions(*a, *b));
}

TEST(SendDefFile, TheImageHasTheFixedLayout) {
    auto p = FilledProgram();
    p->ap.aflt.aktiv = 1;
    p->ap.lflt.aktiv = 1;
    p->seLi.li[3].def.hwnd = 0x1234;
    p->seTe.te[3].def.hwnd = 0x1234;
    // The offsets below are the ones ReadSendDefFile expects. The four size fields sit at 16,
    // 12000, 20000 and 98916, and each block's content begins 4 bytes later.
    const std::string image = SendDefImage(*p);
    const auto at = [&](size_t ofs) {
        int32_t v;
        std::memcpy(&v, image.data() + ofs, 4);
        return v;
    };
    EXPECT_EQ(static_cast<uint32_t>(at(0)), kFileTag);
    EXPECT_EQ(at(4), 122880);
    EXPECT_EQ(at(8), 2000);
    EXPECT_EQ(at(12), 0);
    EXPECT_EQ(at(16), 484);
    // The filters were switched on above, yet the image holds 0 at both flag bytes.
    EXPECT_EQ(image[16 + 240], 0);  // filters are stored switched off
    EXPECT_EQ(image[16 + 452], 0);
    // Each of the two channel parameter records starts with its own length, 292. 1308 is 1016 + 4
    // + 292 - 4, so the second record follows directly on the first.
    EXPECT_EQ(at(1016), 292);
    EXPECT_EQ(at(1308), 292);
    EXPECT_EQ(at(12000), 6532);
    EXPECT_EQ(at(20000), 78916);
    EXPECT_EQ(at(98916), 256);
    // Telegram slots are 544 bytes apart and list slots 6576 bytes apart. Slot 3's hwnd, set to
    // 0x1234 above, is written as 0 in both blocks.
    EXPECT_EQ(at(12000 + 4 + 3 * 544 + 84), 0);     // no editor window is stored
    EXPECT_EQ(at(20000 + 4 + 3 * 6576 + 84), 0);
    // The name is stored as a length byte followed by single-byte Windows-1252 text. 0x17 is 23,
    // the byte count of the path once 'ö' becomes the single byte 0xF6.
    EXPECT_EQ(image.substr(98920, 25), std::string("\x17/home/j\xF6rg/elements.txt", 25));
    // Everything from the end of the 256-byte name block (98920 + 256 = 99176) up to the end of
    // the image is zero.
    EXPECT_EQ(image.find_first_not_of('\0', 99176), std::string::npos);
}

TEST(SendDefFile, AnOlderFileWithoutTheNameBlockLoads) {
    TempDir dir;
    auto a = FilledProgram();
    // kSdfSizeWithoutTxt is the accepted length of a file that ends before the name block.
    WriteBytes(dir / "old.se8", SendDefImage(*a).substr(0, kSdfSizeWithoutTxt));
    auto b = MakeProgram();
    ASSERT_TRUE(ReadSendDefFile(*b, dir / "old.se8", "").ok);
    EXPECT_TRUE(SameDefinitions(*a, *b));
    // With no name block, dtTxt keeps its previous, empty value.
    EXPECT_EQ(b->av.dtTxt, "");
    EXPECT_EQ(b->com1.bp.cnr, 7);
}

TEST(SendDefFile, TheStoredElementFileNameIsTakenOnlyWhenNoneIsSet) {
    TempDir dir;
    auto a = FilledProgram();
    ASSERT_TRUE(WriteSendDefFile(*a, dir / "a.se8").ok);
    auto b = MakeProgram();
    // A name already set wins over the one stored in the file.
    b->av.dtTxt = "/mine.txt";
    ASSERT_TRUE(ReadSendDefFile(*b, dir / "a.se8", "").ok);
    EXPECT_EQ(b->av.dtTxt, "/mine.txt");
}

TEST(SendDefFile, RefusedFilesReport1216AndChangeNothing) {
    TempDir dir;
    const std::string good = SendDefImage(*FilledProgram());
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badTag = good;
    // Flipping one bit of the tag is enough to make the reader refuse the file.
    badTag[0] ^= 1;
    const Case cases[] = {
        {"empty", ""},
        {"one byte short", good.substr(0, kSdfSize - 1)},
        {"one byte long", good + '\0'},
        {"between the sizes", good.substr(0, 100000)},
        {"old size, wrong tag", badTag.substr(0, kSdfSizeWithoutTxt)},
        {"wrong tag", badTag},
        {"far too long", good + good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "bad.se8", c.bytes);
        auto p = MakeProgram();
        p->av.dtSeTeLi = "/previous.se8";
        p->av.setelisav = true;
        p->seTe.te[1].def.stat = 1;
        auto before = MakeProgram();
        std::memcpy(&before->seTe, &p->seTe, sizeof p->seTe);
        const T_AllgPar ap = p->ap;
        // The default path names this same file. Because the file exists but is refused, the
        // missing-default exception does not apply.
        const SendFileResult r = ReadSendDefFile(*p, dir / "bad.se8", dir / "bad.se8");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.text, 1216);
        EXPECT_EQ(r.message, "Cannot read send definitions: " + (dir / "bad.se8"));
        // The comparison runs against a copy of the telegram block taken before the read, so even
        // a partial change would show.
        EXPECT_EQ(std::memcmp(&before->seTe, &p->seTe, sizeof p->seTe), 0);
        EXPECT_EQ(std::memcmp(&ap, &p->ap, sizeof ap), 0);
        EXPECT_EQ(p->av.dtSeTeLi, "/previous.se8");
        EXPECT_TRUE(p->av.setelisav);
        EXPECT_EQ(p->seTe.te[1].def.stat, 1);  // not even stopped
    }
}

TEST(SendDefFile, AMissingFileIsAnErrorUnlessItIsTheDefaultOne) {
    TempDir dir;
    auto p = MakeProgram();
    p->seTe.te[0].def.stat = 1;
    // When the missing file is the default one, the read succeeds with the built-in definitions.
    // They are still stopped and counted, so slot 0 loses stat 1 and list 0 gets objNr 1.
    const SendFileResult r = ReadSendDefFile(*p, dir / "Vt8SeTe1.se8", dir / "Vt8SeTe1.se8");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(p->seTe.te[0].def.stat, 0);  // stopped and counted all the same
    EXPECT_EQ(p->seLi.li[0].objNr, 1);

    // The same missing file is an error as soon as it is not the default path.
    const SendFileResult other = ReadSendDefFile(*p, dir / "other.se8", dir / "Vt8SeTe1.se8");
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.text, 1216);
}

TEST(SendDefFile, BlocksWithWrongSizeNumbersAreSkippedWithAllBehindThem) {
    TempDir dir;
    const std::string good = SendDefImage(*FilledProgram());
    struct Case {
        const char* name;
        size_t ofs;
        bool params, tele, lists, name_;
    };
    // Each flag says whether that part is still taken when the size field at ofs is wrong. A bad
    // size skips its own block and every block behind it.
    const Case cases[] = {
        {"general parameters", 16, false, true, true, true},
        {"telegram block", 12000, true, false, false, false},
        {"list block", 20000, true, true, false, false},
        {"name block", 98916, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image = good;
        // 1 matches none of the stored block sizes.
        PutAt<int32_t>(image, c.ofs, 1);
        WriteBytes(dir / "x.se8", image);
        auto p = MakeProgram();
        auto defaults = MakeProgram();
        ASSERT_TRUE(ReadSendDefFile(*p, dir / "x.se8", "").ok);
        EXPECT_EQ(p->av.dtSeTeLi, dir / "x.se8");
        EXPECT_EQ(p->ap.prot == 1, c.params);
        // The channel parameters are read in every case, even when the general parameter block
        // before them is skipped.
        EXPECT_EQ(p->com1.bp.cnr, 7);
        EXPECT_EQ(std::memcmp(&p->seTe, &defaults->seTe, sizeof p->seTe) != 0, c.tele);
        // anzAkt becomes nonzero only when list 1's rows were read and counted, since the defaults
        // hold no active row there.
        EXPECT_EQ(p->seLi.li[1].anzAkt != 0, c.lists);
        EXPECT_EQ(!p->av.dtTxt.empty(), c.name_);
    }
}

TEST(SendDefFile, EveryFieldIsKeptInItsRangeAsItIsRead) {
    auto p = FilledProgram();
    std::string image = SendDefImage(*p);
    // Offsets of the first telegram slot and the first list slot, just past each block's size
    // field. The slot's definition header starts the telegram slot.
    const size_t te = kSdfSeTeOfs + 4, li = kSdfSeLiOfs + 4;
    // Offset, value stored (int32), value read.
    const struct {
        size_t offset;
        int32_t stored;
        int32_t read;
    } cases[] = {
        {te + offsetof(T_SeDef, anst), 9, 4},
        {te + offsetof(T_SeDef, min), -1, 0},
        {te + offsetof(T_SeDef, anstTNr), 5000, 1023},
        {te + offsetof(T_SeDef, anstDa), 7, 3},
        {te + offsetof(T_SeDef, anstByte), 300, 255},
        {te + offsetof(T_SeDef, anzT), -2, 0},
        {te + offsetof(T_SeDef, send), 99, 4},
        {te + offsetof(T_SeDef, wzt), INT32_MAX, 1000000},
        {te + offsetof(T_SeDef, stNr), 99, 15},
        {te + offsetof(T_SeDef, tge), 5, 1},
        {te + offsetof(T_SeDef, ueb), -1, 0},
        {te + offsetof(T_SeDef, tfk), 40, 31},
        {te + offsetof(T_SeDef, shft), 3, 2},
        {te + offsetof(T_SeDef, liste), 1, 0},
        {li + offsetof(T_SeDef, liste), 0, 1},
        {li + offsetof(T_SeLi, aktZeile), 401, 400},
        {li + offsetof(T_SeLi, aktSpalte), -9, 0},
    };
    for (const auto& c : cases) {
        std::string bytes = image;
        // Each case changes one 32-bit field, applies the image, writes it again and reads the
        // stored value back. Most out-of-range values land on the nearest bound, for example 5000
        // → 1023 and -1 → 0.
        PutAt(bytes, c.offset, c.stored);
        auto q = MakeProgram();
        ASSERT_TRUE(ApplySendDefImage(*q, bytes));
        const std::string read = SendDefImage(*q);
        int32_t value = 0;
        std::memcpy(&value, read.data() + c.offset, 4);
        EXPECT_EQ(value, c.read) << "offset " << c.offset;
    }
    // A row's type byte and active flag.
    std::string bytes = image;
    const size_t row = li + offsetof(T_SeLi, objs);
    // A type byte of 100 is out of range and is read as kTypeImpulses. An active flag of 7 is read
    // as 1.
    bytes[row + offsetof(T_SeObj, typ)] = static_cast<char>(100);
    bytes[row + offsetof(T_SeObj, akt)] = 7;
    auto q = MakeProgram();
    ASSERT_TRUE(ApplySendDefImage(*q, bytes));
    EXPECT_EQ(q->seLi.li[0].objs[0].typ, kTypeImpulses);
    EXPECT_EQ(q->seLi.li[0].objs[0].akt, 1);
}

TEST(SendDefFile, ChannelParametersNeedTheirLength) {
    TempDir dir;
    std::string image = SendDefImage(*FilledProgram());
    // One byte short of the expected 292. The first channel's record is then not taken (cnr keeps
    // its default 0), while the second channel's record still is.
    PutAt<int32_t>(image, 1016, 291);
    WriteBytes(dir / "x.se8", image);
    auto p = MakeProgram();
    ASSERT_TRUE(ReadSendDefFile(*p, dir / "x.se8", "").ok);
    EXPECT_EQ(p->com1.bp.cnr, 0);
    EXPECT_EQ(p->com2.bp.baud, 1200);
}

TEST(SendDefFile, AFailedWriteReports1217AndKeepsTheOldFile) {
    TempDir dir;
    auto p = FilledProgram();
    WriteBytes(dir / "keep.se8", "old content");
    p->av.setelisav = true;
    // The refusing writer makes the write fail. The dirty flag stays set and the existing file
    // keeps its content.
    const SendFileResult r = WriteSendDefFile(*p, dir / "keep.se8", RefuseAll);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, 1217);
    EXPECT_EQ(r.message, "Cannot write send definitions: " + (dir / "keep.se8"));
    EXPECT_TRUE(p->av.setelisav);
    EXPECT_EQ(FileBytes(dir / "keep.se8"), "old content");

    // The writer does not create missing directories.
    const SendFileResult noDir = WriteSendDefFile(*p, dir / "missing/x.se8");
    EXPECT_EQ(noDir.text, 1217);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SendDefFile, DamagedContentIsMadeSafeToUse) {
    std::string image = SendDefImage(*FilledProgram());
    const size_t te0 = 12004, li0 = 20004;
    // 1 << 30 is clamped to 2112, the bit count of the 264-byte data area (264 × 8).
    PutAt<int32_t>(image, te0 + 276, 1 << 30);   // anz
    PutAt<int32_t>(image, te0 + 60, -5);         // stNr
    PutAt<uint8_t>(image, te0 + 88 + 3, 0xFF);   // obj.lg
    PutAt<uint32_t>(image, li0 + 84, 0xABCD);    // hwnd
    PutAt<uint8_t>(image, li0 + 176 + 13, 0xFF); // row 1 da
    // A prot of 4 in the image is read as 2.
    PutAt<int32_t>(image, 16 + 8, 4);            // prot 4 is never stored
    auto p = MakeProgram();
    ASSERT_TRUE(ApplySendDefImage(*p, image));
    EXPECT_EQ(p->seTe.te[0].anz, 2112);
    EXPECT_EQ(p->seTe.te[0].def.stNr, 0);
    EXPECT_EQ(p->seTe.te[0].def.obj.lg, 7);
    // A stored window handle is never taken over.
    EXPECT_EQ(p->seLi.li[0].def.hwnd, 0u);
    EXPECT_EQ(p->seLi.li[0].objs[0].da, 3);
    EXPECT_EQ(p->ap.prot, 2);
}

TEST(SendDefFile, AnyBytesNeverCrashTheReader) {
    const std::string good = SendDefImage(*FilledProgram());
    std::mt19937 rng(1234);
    for (int round = 0; round < 60; ++round) {
        // Odd rounds use the full image and even rounds the shorter one without the name block.
        std::string image = round % 2 ? good : good.substr(0, kSdfSizeWithoutTxt);
        // Keep tag and size fields mostly intact so that the blocks are reached.
        const int flips = 1 + static_cast<int>(rng() % 4000);
        // The first 4 bytes, the tag, are never changed, so the image is not refused outright.
        for (int i = 0; i < flips; ++i) image[4 + rng() % (image.size() - 4)] = static_cast<char>(rng());
        // Every third round restores three size fields, so the damaged block content is actually
        // parsed.
        if (round % 3 == 0) {
            PutAt<int32_t>(image, 12000, 6532);
            PutAt<int32_t>(image, 20000, 78916);
            PutAt<int32_t>(image, 16, 484);
        }
        auto p = MakeProgram();
        ApplySendDefImage(*p, image);
        // Whatever the bytes, payload lengths stay in 0..2112, list positions in 0..400, and list
        // state stays stopped.
        for (const T_SeTe& te : p->seTe.te) {
            ASSERT_GE(te.anz, 0);
            ASSERT_LE(te.anz, 2112);
        }
        for (const T_SeLi& li : p->seLi.li) {
            ASSERT_GE(li.letzteAkt, 0);
            ASSERT_LE(li.letzteAkt, 400);
            ASSERT_EQ(li.def.stat, 0);
        }
    }
}

}  // namespace vt8
