// Writes a seed corpus for every fuzz target into <dir>/<target>/: sound
// files and streams made by the program's own writers, so that the fuzzers
// start from inputs that reach deep into each reader.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/display/element_texts.h"
#include "core/foundation/record_defaults.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/telegram_fields.h"
#include "core/link/frame_builder.h"
#include "core/log/filter_file.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "core/progdevice/fwp_image.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_memory.h"
#include "core/progdevice/station_sim.h"
#include "core/send/send_def_file.h"
#include "core/send/send_file_io.h"
#include "core/send/send_lines.h"
#include "fuzz_support.h"

using namespace vt8;
namespace fs = std::filesystem;

namespace {

// The corpus root from the second argument; set in main before any seed is written.
fs::path g_dir;

// Makes <corpus>/<target>/ if needed and writes the bytes as file name, replacing an older one;
// zero bytes are kept.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = g_dir / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Bytes(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// A telegram of the sender of channel 1 in mode prot, as the receiver of the
// other end sees it.
std::string Telegram(int prot, std::vector<uint8_t> user) {
    // ofs is where the user data begins: 4 in mode 2, 8 otherwise. The user bytes go there, lg
    // counts header and user bytes, and FinishFrame completes the frame, whose first lg bytes are
    // returned.
    auto p = std::make_unique<Program>();
    p->ap.prot = prot;
    p->av.ofs = prot == 2 ? 4 : 8;
    T_Telegramm te{};
    PrepareFrame(p->com1, te);
    for (size_t i = 0; i < user.size(); ++i) te.b[p->av.ofs + i] = user[i];
    te.lg = static_cast<int16_t>(p->av.ofs + user.size());
    FinishFrame(p->av, p->ap, p->com1.bp, te);
    return {reinterpret_cast<const char*>(te.b), static_cast<size_t>(te.lg)};
}

// Log entries for the line formatter: sound telegrams of every length class
// and data kind in direct mode, a damaged frame, a message, an impulse
// entry and a port event, behind the settings byte of each output format
// in both languages.
void TelegramLineSeeds() {
    auto p = std::make_unique<Program>();
    p->ap.prot = 2;
    p->av.ofs = 4;
    std::string entries;
    auto add = [&](const T_Telegramm& te) { entries.append(reinterpret_cast<const char*>(&te), sizeof te); };
    // Eight length classes times four data kinds give 32 telegrams, and the last one goes in once
    // more as a checksum fault, 33 in all.
    for (int sl = 0; sl < 8; ++sl) {
        for (int da = 0; da < 4; ++da) {
            T_Telegramm te{};
            PrepareFrame(p->com1, te);
            // Spreads the numbers over 0..1023; for sl 1 and da 2 it is 6 * 37 = 222.
            const uint16_t tnr = static_cast<uint16_t>((sl * 4 + da) * 37 % 1024);
            // The fourth byte puts the number's high bits together with sl in bits 2..4 and da in
            // bits 5..6; for sl 1, da 2 and number 222 it is 0 | 4 | 64 = 68.
            const uint8_t user[13] = {1, 0x41, static_cast<uint8_t>(tnr), static_cast<uint8_t>(tnr >> 8 | sl << 2 | da << 5),
                                      0x12, 0x9A, 0x34, 0xBC, 0x56, 0xDE, 0x78, 0xF0, 0x0F};
            for (int k = 0; k < 13; ++k) te.b[p->av.ofs + k] = user[k];
            te.lg = static_cast<int16_t>(p->av.ofs + 13);
            FinishFrame(p->av, p->ap, p->com1.bp, te);
            te.ta = kTaTelegram;
            te.stat = kStatSound;
            te.ek = static_cast<uint8_t>(1 + (sl + da) % 4);
            te.st = 1;
            te.sl = static_cast<uint8_t>(sl);
            te.da = static_cast<uint8_t>(da);
            te.tnr = tnr;
            // sl * 0.001 gives each length class its own time.
            te.dt = 45356.5 + sl * 0.001;
            add(te);
            if (sl == 7 && da == 3) {
                te.stat = kStatChecksum;
                add(te);
            }
        }
    }
    T_Telegramm message{};
    message.ta = kTaMessage;
    message.stat = 0;
    SetShortString(message.s0, sizeof message.s0, "a message\x01 with a control character");
    add(message);
    T_Telegramm impulses{};
    impulses.ta = kTaImpulses;
    impulses.stat = kStatSound;
    impulses.lg = 40;
    impulses.dlg = 12;
    // The largest, 19 * 3001 = 57019, still fits in 16 bits.
    for (int i = 0; i < 20; ++i) impulses.imp[i] = static_cast<uint16_t>(i * 3001);
    add(impulses);
    T_Telegramm opened{};
    opened.ta = kTaMessage;
    opened.stat = kStatPortOpened;
    opened.ek = 1;
    add(opened);
    for (int language : {0, 1}) {
        for (int format = 2; format <= 8; ++format) {
            // Bits 0..2 hold format - 2, bit 3 the language, bit 4 is set and bits 5..6 hold 2;
            // for format 8 in language 1 that is 6 | 8 | 16 | 64 = 94. All fourteen seeds share
            // the same entries.
            const char settings = static_cast<char>((format - 2) | language << 3 | 16 | 2 << 5);
            Seed("telegram_lines", "format" + std::to_string(format) + "-lang" + std::to_string(language),
                 std::string{settings, '\x01'} + entries);
        }
    }
}

// The frame receiver's input: mode, both channels' parameters (station byte
// on, Hamming index, flags, stations 1 and 2), then each frame as one block
// of channel 1 and a pause.
void FrameReceiverSeeds() {
    const std::vector<std::vector<uint8_t>> telegrams = {
        {0x02, 0x01, 0x00, 0x0D, 0xB1, 0xB2},
        {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03},
    };
    // Three modes times three Hamming indexes give nine seeds.
    for (int prot = 0; prot < 3; ++prot) {
        for (int hamming = 0; hamming < 3; ++hamming) {
            std::string in(1, static_cast<char>(prot));
            // Laid out as Configure reads it: four stvh bytes of 1, the Hamming index for the
            // three groups, the flag byte 1 (fkt 1, spik 0, 9600 baud), the station count 2 and
            // fifteen station bytes, the first two 1 and 2.
            for (int ch = 0; ch < 2; ++ch) {
                in += std::string(4, '\1');
                in += std::string(3, static_cast<char>(hamming));
                in += '\1';  // central station
                in += '\2';
                in += std::string("\1\2") + std::string(13, '\0');
            }
            std::string frames;
            for (const auto& t : telegrams) frames += Telegram(prot, t);
            if (prot == 2) frames += Bytes({0x10, 0x05, 0x00, 0x05, 0x16});
            // Control bytes 0..63 stand for blocks of 1..64 bytes, so the frames go in slices of
            // 64; each slice's control byte is its size - 1 and the zero after it picks channel 1.
            // 70 bytes go as 64 and 6.
            for (size_t at = 0; at < frames.size(); at += 64) {
                const std::string block = frames.substr(at, 64);
                in += static_cast<char>(block.size() - 1);
                in += block;
                in += '\0';
            }
            in += '\x85';  // 100 ms pass
            Seed("frame_receiver", "mode" + std::to_string(prot) + "-hd" + std::to_string(hamming), in);
        }
    }
}

// Reads both catalogues from the source tree; the decoding target gets only their first 2000
// bytes.
void CatalogueSeeds(const fs::path& source) {
    for (const char* name : {"Vt8Text.ger", "Vt8Text.usa"}) {
        const std::string bytes = ReadFile(source / "catalogue" / name);
        Seed("catalogue", name, bytes);
        Seed("text_decoding", name, bytes.substr(0, 2000));
    }
}

void TextSeeds() {
    Seed("text_decoding", "utf8-bom", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F""e\r\n");
    // Lengths are given because the text holds zero bytes, which would end a plain C string.
    Seed("text_decoding", "utf16le", std::string("\xFF\xFEG\0r\0\xFC\0\x3D\xD8\x00\xDE", 12));
    Seed("text_decoding", "utf16be", std::string("\xFE\xFF\0G\0r\0\xFC\xD8\x3D\xDE\x00", 12));
    Seed("text_decoding", "ansi", "Gr\xFC\xDF""e \x80 \x81");
    const char* formats[] = {"Port %d closed", "%s: %.2d:%.2d:%.3d", "%1.3f%%", "%*d|%-*s|",
                             "%1:s %0:s %x %p", "%e %g %n %m %u"};
    int n = 0;
    for (const char* f : formats) {
        // Each seed: the format, a zero, then three values each behind a tag byte 0, 1 or 2, the
        // last a zero-terminated text.
        std::string in = f;
        in += '\0';
        in += '\0' + std::string("\x07\0\0\0\0\0\0\0", 8);
        in += '\1' + std::string("\0\0\0\0\0\0\xF8\x3F", 8);  // 1.5
        in += std::string("\2text") + '\0';
        Seed("text_format", "format" + std::to_string(++n), in);
    }
}

void SettingsSeeds() {
    for (int language : {0, 1}) {
        // One image per language of the built-in settings with two recent files.
        T_Einst e = BuiltInSettings(language);
        StoreRecentFiles(e, {"/home/a/one.se8", "/home/a/two.se8"});
        Seed("settings_file", "lang" + std::to_string(language), SettingsImage(e));
    }
    // settings_values: the record after its version field, once as written
    // and once with numbers out of their ranges.
    constexpr size_t kHead = offsetof(T_Einst, res12);
    T_Einst e = BuiltInSettings(1);
    StoreRecentFiles(e, {"/home/a/one.se8"});
    // The same record twice with its head cut off at res12: once as built in, once with values far
    // outside their ranges.
    Seed("settings_values", "built-in", SettingsImage(e).substr(kHead));
    e.format = 99;
    e.drausg = -1;
    e.wstate = 2;
    e.wwidth = -5;
    e.farb.groesse = 1000;
    e.farb.leerzl = 1 << 30;
    e.mruanz = 77;
    Seed("settings_values", "out-of-range", SettingsImage(e).substr(kHead));
}

void LogSeeds(fuzz::QuietHost& host) {
    struct Case {
        const char* name;
        int entries;
        bool close;
    };
    // Four logs: none, 60 and 200 entries, each closed, and 200 entries left open.
    for (const Case c : {Case{"empty", 0, true}, Case{"one-page", 60, true}, Case{"two-pages", 200, true},
                         Case{"not-closed", 200, false}}) {
        auto p = std::make_unique<Program>();
        p->host = &host;
        // Ring size 1 as in the log_file target, so the seeds match the ring it opens.
        p->ap.maxlog = 1;
        p->av.TxtList.resize(1300);
        const std::string path = fuzz::ScratchPath(std::string(c.name) + ".lg8");
        OpenLog(*p, path, false);
        for (int i = 0; i < c.entries; ++i) {
            T_Telegramm te{};
            // Lengths 100..249, every third entry with stat 28 and the rest 40; the data bytes
            // vary with the entry and the position.
            te.lg = static_cast<int16_t>(100 + i % 150);
            te.ek = static_cast<uint8_t>(1 + i % 4);
            te.stat = static_cast<uint8_t>(i % 3 ? 40 : 28);
            for (int b = 0; b < te.lg; ++b) te.b[b] = static_cast<uint8_t>(i + b);
            LogTel(*p, te);
        }
        // The open log gets LogPeriodic before and after the clock moves 10 s and is read as it
        // lies, without CloseLog.
        if (c.close)
            CloseLog(*p, path);
        else
            LogPeriodic(*p), host.ms += 10000, LogPeriodic(*p);
        // The leading zero is the target's flag byte: filter off, not daily, opened read-write.
        Seed("log_file", c.name, '\0' + ReadFile(path));
    }
}

void SendSeeds() {
    auto p = std::make_unique<Program>();
    // Written from a default Program; the second seed is a fixed-length prefix of the same image.
    const std::string image = SendDefImage(*p);
    Seed("send_def_file", "full", image);
    Seed("send_def_file", "without-text-file", image.substr(0, 98916));
    Seed("send_lines", "telegram", '\0' + TextFileBytes(TelegramFileLines(p->av, p->seTe.te[0])));
    Seed("send_lines", "list", '\0' + TextFileBytes(ListFileLines(p->av, p->seLi.li[0])));
}

void FilterSeeds() {
    T_Filter f{};
    SetDefaults(f);
    // One filter as set by defaults, one active with ekmsk 5 and one row's modus, w1 and w2 set;
    // each is written by SaveFilterFile and read back as bytes.
    SaveFilterFile(fuzz::ScratchPath("empty.flt"), f);
    Seed("filter_file", "empty", ReadFile(fuzz::ScratchPath("empty.flt")));
    f.aktiv = 1;
    f.ekmsk = 5;
    f.zl[1].modus = 1;
    f.zl[1].w1 = 10;
    f.zl[1].w2 = 20;
    SaveFilterFile(fuzz::ScratchPath("set.flt"), f);
    Seed("filter_file", "set", ReadFile(fuzz::ScratchPath("set.flt")));
}

// Flag byte, four telegram addresses (Tfk, data kind, number low and high),
// then the file.
void ElementTextSeeds() {
    // Just large enough for kTypeCodesText to be an index.
    TextList texts(kTypeCodesText + 1);
    texts[kTypeCodesText] = "DSDUOSOUDFDNOFON";
    for (const char tz : {';', ','}) {
        const std::string t(1, tz);
        // Among the lines: a blank one, a reversed range 20-18, and one with Tfk 2, kind 9 and
        // number 2000, which the target's masked keys (tfk & 1, da & 3, number & 1023) never
        // reach.
        const std::vector<std::string> lines = {
            t + " plant A",
            "",
            "0" + t + "2" + t + "100-103" + t + "3-15" + t + "Valve open" + t + TypeCodeText(texts, 7),
            "1" + t + "0" + t + "5" + t + t + "Breaker" + t + TypeCodeText(texts, 30),
            "0" + t + "3" + t + "1023" + t + "19" + t + "Last" + t,
            "0" + t + "0" + t + "5" + t + "7" + t + "Again",
            "0" + t + "1" + t + "20-18" + t + t + "Backwards",
            "2" + t + "9" + t + "2000" + t + "40" + t + "Faulty" + t + "XX9",
        };
        // Then four keys of four bytes: Tfk 0, kind 2, number 101, inside 100-103; Tfk 1, kind 0,
        // number 5; Tfk 0, kind 3, number 0x3FF = 1023; Tfk 0, kind 1, number 7.
        std::string in(1, tz == ',' ? '\1' : '\0');
        in += Bytes({0, 2, 101, 0, 1, 0, 5, 0, 0, 3, 0xFF, 3, 0, 1, 7, 0});
        Seed("element_texts", tz == ',' ? "comma" : "semicolon", in + TextFileBytes(lines));
    }
}

// Flag byte, offset and count of a partial read, then the file.
void FwpSeeds() {
    const StationSim sim;
    struct Case {
        const char* name;
        uint8_t flags;
        uint16_t start;
        uint16_t length;
    };
    // Flag bit 0 marks the station's copy changed and bits 1..2 hold the fault, so 6 gives fault
    // 3.
    for (const Case c : {Case{"params", 0, 0xEFF0, 16}, Case{"changed", 1, 0xE800, 0x800},
                         Case{"short-station", 6, 0xE800, 0x800}, Case{"largest", 0, 0xE000, 8192},
                         Case{"empty", 0, 0, 0}}) {
        FwpImage image;
        image.header.start = c.start;
        image.header.length = c.length;
        // Station memory XOR i * 7, cut to a byte, so most bytes differ from what the simulation
        // holds at start.
        for (size_t i = 0; i < c.length; ++i) image.data[i] = static_cast<uint8_t>(sim.memory[c.start + i] ^ i * 7);
        // In front: the flags, then offset 4 and count 16 for the partial read, each two bytes low
        // first.
        Seed("fwp_file", c.name, Bytes({c.flags, 4, 0, 16, 0}) + FwpFileBytes(image));
    }
}

// Two bytes, low first, as InputReader::word reads them.
std::string Word(uint16_t w) { return Bytes({static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)}); }

struct Exchange {
    std::string step;  // the exchange's step in the script
    std::function<void(Program&, ProgDevice&)> run;
};

// The exchanges made with the simulated station, as prog_reply's script:
// what the station delivered for each, a silent read between blocks, then
// the step that makes the exchange.
void ProgReplySeed(const std::string& name, SimFault fault, const std::vector<Exchange>& exchanges) {
    // Runs each exchange against the simulation and writes what the station delivered during it
    // ahead of that exchange's step; readStep lets the station's waits end.
    fuzz::QuietHost host;
    host.readStep = 1;
    StationSim sim;
    sim.fault = fault;
    fuzz::StationPort port(sim, host);
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1300);
    p->com1.pCp = &port;
    ProgDevice d;
    d.pollsPort = true;
    std::string in(1, '\0');
    for (const Exchange& e : exchanges) {
        port.delivered.clear();
        e.run(*p, d);
        for (const std::vector<uint8_t>& block : port.delivered) {
            // Each delivered block goes in parts of at most 64 bytes, each behind a control byte
            // of its size - 1.
            for (size_t at = 0; at < block.size(); at += 64) {
                const size_t n = std::min<size_t>(64, block.size() - at);
                in += static_cast<char>(n - 1);
                in.append(block.begin() + static_cast<std::ptrdiff_t>(at),
                          block.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            in += '\x40';
        }
        in += e.step;
    }
    Seed("prog_reply", name, in);
}

void ProgReplySeeds() {
    // Each step byte is followed by the start and length the exchange uses, e.g. 0xEFF0 and 16 as
    // the four bytes F0 EF 10 00.
    const Exchange readParams{"\xC4" + Word(0xEFF0) + Word(16),
                              [](Program& p, ProgDevice& d) { ReadImage(p, d, 0xEFF0, 16); }};
    const Exchange readRange{"\xC4" + Word(0xE800) + Word(0x800),
                             [](Program& p, ProgDevice& d) { ReadImage(p, d, 0xE800, 0x800); }};
    const Exchange program{"\xC6", [](Program& p, ProgDevice& d) { ProgramStation(p, d); }};
    const Exchange begin{"\xC3", [](Program& p, ProgDevice& d) { StationCommand(p, d, 3); }};
    const Exchange write{"\xC5" + Word(0xEFF0) + Word(16), [](Program& p, ProgDevice& d) {
                             d.image.header.start = 0xEFF0;
                             d.image.header.length = 16;
                             WriteMemory(p, d);
                         }};
    // Five scripts: three with a sound station and two with a faulty one.
    ProgReplySeed("read", SimFault::None, {readParams, readRange});
    ProgReplySeed("program", SimFault::None, {readParams, program});
    ProgReplySeed("write", SimFault::None, {begin, write});
    ProgReplySeed("echo-fault", SimFault::Echo, {readParams, program});
    ProgReplySeed("short-fault", SimFault::Short, {readParams, program});
}

void PlatformSeeds() {
    Seed("parmrk_decoder", "marks", Bytes({0x41, 0xFF, 0xFF, 0x42, 0xFF, 0x00, 0x43, 0xFF, 0xFE, 0x00,
                                           0x00, 0xFF, 0xFE, 0x00, 0x44}));
    Seed("port_map", "file", "\0# adapters\n1=/dev/ttyUSB0\n 2 = /dev/pts/4 \n300=/dev/x\nbad\n");
    Seed("port_map", "environment", "\x01" "1=/dev/pts/3,2=/dev/pts/4,,=,7=");
}

}  // namespace

// Patterns of the find and lines as the views show them: plain text with
// and without case, anchors, and a line longer than is looked at.
void SearchMatchSeeds() {
    // Seed layout: one options byte, the pattern, a zero, then the lines.
    const auto seed = [](const char* name, char options, const std::string& pattern, const std::string& lines) {
        Seed("search_match", name, std::string(1, options) + pattern + std::string(1, '\0') + lines);
    };
    std::string nm;
    for (int i = 0; i < 2600; ++i) nm += "NM";
    const std::string lines = "     1  08:00:00,000  E1  ok  Valve open\n       E1  3  12  0  1  0-15\n";
    seed("plain", 0, "ok", lines);
    seed("plain-case", 2, "Valve", lines);
    seed("anchors", 1, "^ +1 .*(ok|fault)$", lines);
    seed("line-start", 1, "\\A +1", lines);
    seed("long-line", 1, "(N|M)*X", nm + "X\n" + lines);
    seed("folding", 0, "\xC3\x84RGER", "kein \xC3\xA4rger\n");
}

// The source dir is read only for the catalogues, and every seed goes below the corpus dir; the
// host is used only by the log seeds.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds <source dir> <corpus dir>\n");
        return 2;
    }
    g_dir = argv[2];
    fuzz::QuietHost host;
    FrameReceiverSeeds();
    TelegramLineSeeds();
    CatalogueSeeds(argv[1]);
    TextSeeds();
    SettingsSeeds();
    LogSeeds(host);
    SendSeeds();
    FilterSeeds();
    ElementTextSeeds();
    FwpSeeds();
    ProgReplySeeds();
    PlatformSeeds();
    SearchMatchSeeds();
    return 0;
}
