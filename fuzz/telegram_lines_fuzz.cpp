// Log entries as they come out of a log file that another program, a power
// cut or a damaged disk wrote: every byte of the record may be anything. Each
// is turned into its text lines in one of the output formats, as the view,
// the printout and the text export do, with the real catalogue's formats.
//
// Input: a settings byte (bits 0-2: output format 2..8 by remainder, bit 3:
// English texts, bit 4: the time column, bits 5-6: protocol mode, bit 7:
// 11-bit measured values), a byte for the channels' station byte and
// check-word choice, then whole entries, one log record each.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/app/language.h"
#include "core/app/program.h"
#include "core/display/telegram_formatter.h"
#include "core/link/channel.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

// No entry comes near this many lines; more means the line loop never ends.
constexpr int kLineCap = 200;

// The catalogue is read once: loading it is far slower than formatting.
const TextList& Catalogue(int language) {
    static TextList lists[2];
    TextList& list = lists[language];
    if (list.empty()) {
        fuzz::QuietHost host;
        Program p;
        p.host = &host;
        p.av.ProgDir = VANTOR8_RUNTIME_DIR "/";
        if (!LoadLanguage(p, language)) std::abort();
        list = p.av.TxtList;
    }
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    const uint8_t settings = in.byte();
    const uint8_t channel = in.byte();
    fuzz::QuietHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    const int language = (settings >> 3) & 1;
    p->av.TxtList = Catalogue(language);
    p->einst.sprache = language;
    p->einst.format = 2 + (settings & 7) % 7;
    p->einst.zeit = (settings & 16) != 0;
    p->ap.prot = ((settings >> 5) & 3) % 3;
    p->ap.ueb17 = settings >> 7;
    for (T_BetriebsPar* bp : {&p->com1.bp, &p->com2.bp}) {
        bp->baud = 9600;
        for (int32_t& v : bp->stvh) v = channel & 1;
        for (auto& group : bp->pdm) group[2] = (channel >> 1) & 7;
    }
    InitChannel(*p, p->com1);
    InitChannel(*p, p->com2);

    T_TeleAusgabe ta{};
    while (!in.empty()) {
        T_Telegramm te;
        const std::string_view bytes = in.bytes(sizeof te);
        std::memset(&te, 0, sizeof te);
        std::memcpy(&te, bytes.data(), bytes.size());
        CountTelLines(p->ap, p->einst, te);
        StatusText(p->av.TxtList, p->einst, te);
        PrepareTelOutput(*p, ta, te, static_cast<int32_t>(channel) << 8);
        int lines = 0;
        for (TelLine l = NextTelLine(*p, ta); !l.text.empty(); l = NextTelLine(*p, ta)) {
            if (++lines > kLineCap) std::abort();
        }
    }
    return 0;
}
