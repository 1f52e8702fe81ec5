// A send definition file, taken into the records as when it is opened, and
// the records then written out again as files and lines.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/program.h"
#include "core/send/send_def_file.h"
#include "core/send/send_lines.h"
#include "fuzz_support.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1300);
    if (!ApplySendDefImage(*p, {reinterpret_cast<const char*>(data), size})) return 0;
    SendDefImage(*p);
    for (const T_SeTe& te : p->seTe.te) TelegramFileLines(p->av, te);
    for (const T_SeLi& li : p->seLi.li) ListFileLines(p->av, li);
    return 0;
}
