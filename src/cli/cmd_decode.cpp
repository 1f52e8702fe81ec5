// `decode`: bytes as a channel received them, through the frame receiver and
// the acceptance, each completed frame printed as the views show it.
#include <cctype>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/engine_start.h"
#include "cli/entry_output.h"
#include "cli/options.h"
#include "core/foundation/shown_text.h"
#include "core/link/channel.h"
#include "core/link/line_choice.h"
#include "core/display/telegram_formatter.h"
#include "core/link/frame_receiver.h"
#include "platform/locale_language.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli decode [OPTIONS] [HEX...]\n"
                 "\n"
                 "Feeds bytes to channel 1's receiver as if they came from the line and\n"
                 "prints every completed frame with its status. Each HEX argument (or each\n"
                 "line of standard input when there is none) is one received block;\n"
                 "bytes are pairs of hexadecimal digits, blanks, ':' and ',' between them\n"
                 "are ignored, '#' starts a comment on standard input. A frame still open\n"
                 "at the end is closed as the receive time-out would close it.\n"
                 "\n"
                 "Options:\n"
                 "  --mode 0|1|2          protocol mode: 0, 1 line interface, 2 direct (default 2)\n"
                 "  --station-byte on|off telegrams carry the station byte (default on)\n"
                 "  --hd 2|4|6            Hamming distance of the check bits, modes 0 and 1 (default 2)\n"
                 "  --format N            output format 2..8 (default 6, byte series)\n"
                 "  --time on|off         time column (default off)\n"
                 "  --json                one JSON object per frame\n"
                 "  --lang ger|usa        language of the texts (default: from the locale)\n"
                 "  -h, --help            show this help\n");
}

// Appends the bytes of one block; false with the bad word in `bad`.
bool ParseHexBlock(const std::string& text, std::vector<uint8_t>& out, std::string& bad) {
    // Hex digits are gathered first and separators are dropped, so "0a 1B:ff" gives 0x0A 0x1B
    // 0xFF, and "0 a" still pairs to 0x0A.
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
        else if (!(std::isspace(static_cast<unsigned char>(c)) || c == ':' || c == ',')) {
            bad = text;
            return false;
        }
    }
    // An odd digit count rejects the whole block; on either failure nothing has been appended to
    // out.
    if (digits.size() % 2 != 0) {
        bad = text;
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return true;
}

}  // namespace

int RunDecode(const Args& args) {
    // These defaults are the ones the usage text gives: direct mode 2, Hamming distance 2 and the
    // station byte on.
    int32_t mode = 2, hd = 2;
    bool stationByte = true;
    int language = platform::DefaultLanguage();
    OutputChoice output{kFormatByteSeries, 0, false};
    std::vector<std::string> words;
    Options o("decode", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        if (o.is("--mode")) {
            if (!o.number(0, 2, mode)) return o.status();
        } else if (o.is("--hd")) {
            if (!o.number(2, 6, hd)) return o.status();
            // number() lets 3 and 5 through, so the odd values are rejected here.
            if (hd % 2) return o.fail("--hd: " + std::to_string(hd) + " is not 2, 4 or 6");
        } else if (o.is("--station-byte")) {
            if (!o.onOff(stationByte)) return o.status();
        } else if (o.is("--format")) {
            if (!o.number(2, 8, output.format)) return o.status();
        } else if (o.is("--time")) {
            bool on = false;
            if (!o.onOff(on)) return o.status();
            output.timeColumn = on;
        } else if (o.is("--json")) {
            output.json = true;
        } else if (o.is("--lang")) {
            if (!o.language(language)) return o.status();
        } else if (o.positional() && o.word() != "-") {
            words.push_back(o.word());
        } else if (!o.is("-")) {
            return o.unknown();
        }
    }
    std::vector<std::vector<uint8_t>> blocks;
    std::string bad;
    auto addBlock = [&](std::string text) {
        // The text from '#' on is cut away: "01 02 # reply" keeps "01 02 ".
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::vector<uint8_t> block;
        if (!ParseHexBlock(text, block, bad)) return false;
        // Blank and comment-only lines give no block, so no read of zero bytes reaches the
        // receiver.
        if (!block.empty()) blocks.push_back(std::move(block));
        return true;
    };
    // All input is parsed before the engine starts, so a bad line ends with the usage exit code
    // before any frame is printed.
    if (words.empty()) {
        for (std::string line; std::getline(std::cin, line);)
            if (!addBlock(line)) return Fail("decode", "'" + ShownName(bad, 60) + "' is not a series of hexadecimal bytes", kExitUsage);
    }
    for (const std::string& w : words)
        if (!addBlock(w)) return Fail("decode", "'" + ShownName(bad, 60) + "' is not a series of hexadecimal bytes", kExitUsage);

    CliHost host;
    auto program = StartEngine(host, language);
    if (!program) return kExitNoCatalogue;
    Program& p = *program;
    p.ap.prot = mode;
    T_ComVar& c = p.com1;
    c.bp.fkt = 0;   // no emulator, no station check: every station is shown
    c.bp.spik = 0;  // nothing suppressed
    p.av.test = true;  // the line interface's own frames are shown too
    LineChoice line;
    line.hd = hd;
    line.stationByte = stationByte;
    // The only choice passed that can fail here is the Hamming distance, so an error is reported
    // against --hd.
    if (ApplyLineChoice(p, c, line) != ChoiceError::None) return Fail("decode", "--hd: 2, 4 or 6", kExitUsage);
    ApplyOutputChoice(p, output);

    EntryPrinter printer(p, output, stdout);
    // Each entry is printed as soon as it is logged, with numbers counted from the log's first
    // number.
    p.onLogged = [&](const T_Telegramm& te) { printer.print(te, p.log.st.firstNr); };
    for (const std::vector<uint8_t>& block : blocks) {
        // The receiver takes blocks of at most one read's size.
        for (size_t at = 0; at < block.size(); at += kReceiveBlockSize) {
            const size_t n = std::min(kReceiveBlockSize, block.size() - at);
            // Before each ReceiveBlock call, em.anz is set to this part's length and em.fehl is
            // cleared.
            c.em.anz = static_cast<uint16_t>(n);
            c.em.fehl = 0;
            ReceiveBlock(p, c, block.data() + at, n);
        }
    }
    // A bnr above 0 means bytes of an unfinished frame are still held; the frame is closed here,
    // as the receive time-out would close it.
    if (c.em.bnr > 0) CompleteFrame(p, c);
    return kExitOk;
}

}  // namespace vt8::cli
