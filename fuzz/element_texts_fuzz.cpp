// An element text file, loaded as the main window loads it, then looked up
// as the formatter looks up the telegrams it shows.
//
// Input: a flag byte (bit 0: "," as the list separator, else ";"), four
// telegram addresses of four bytes each (Tfk flag, data kind, telegram number
// low and high byte), then the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/app/program.h"
#include "core/display/element_texts.h"
#include "core/foundation/telegram_fields.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

// A found entry has the key; a missed one leaves li on the last smaller key.
void LookUp(T_TxtVar& txt, uint32_t key) {
    const int i = FindElement(txt, key);
    if (i >= 0) {
        if (txt.a[static_cast<size_t>(i)].id != key) std::abort();
    } else if (txt.li < -1 || txt.li >= txt.anz || (txt.li >= 0 && txt.a[static_cast<size_t>(txt.li)].id >= key) ||
               (txt.li + 1 < txt.anz && txt.a[static_cast<size_t>(txt.li + 1)].id <= key)) {
        std::abort();
    }
    ElementText(txt, i);
    ElementColour(txt, i);
    ElementType(txt, i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    fuzz::QuietHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1400);
    // The texts the loader reads: the type codes and the error report.
    p->av.TxtList[kTypeCodesText] = "DSDUOSOUDFDNOFON";
    p->av.TxtList[kElementErrorText] = "The element text file %s has %d faulty lines:";
    p->av.TxtList[kElementErrorLineText] = "line ";
    p->av.tz = (in.byte() & 1) ? ',' : ';';
    uint32_t keys[4];
    for (uint32_t& key : keys) {
        const uint8_t tfk = in.byte();
        const uint8_t da = in.byte();
        key = ElementKey(tfk & 1, da & 3, in.word() & 1023);
    }
    const std::string path = fuzz::WriteScratchFile("elements.txt", in.rest());
    if (!LoadElementTexts(*p, path)) return 0;
    for (const uint32_t key : keys) LookUp(p->txt, key);
    // Past both ends of the table.
    LookUp(p->txt, 0);
    LookUp(p->txt, 0xFFFFFFFFu);
    return 0;
}
