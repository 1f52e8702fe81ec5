// Telegram files, list files and clipboard rows: text the user or another
// program wrote, read line by line into the send definitions.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/program.h"
#include "core/send/list_clipboard.h"
#include "core/send/send_file_io.h"
#include "core/send/send_lines.h"
#include "fuzz_support.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    const uint8_t flags = in.byte();
    const std::string_view text = in.rest();
    auto p = std::make_unique<Program>();
    // Both list separators the catalogues use.
    p->av.tz = (flags & 1) ? ';' : ',';
    const int32_t ueb17 = (flags >> 1) & 1;
    const std::vector<std::string> lines = TextLines(text);

    T_SeTe& te = p->seTe.te[0];
    if (ReadTelegramLines(p->av, ueb17, lines, te)) TelegramFileLines(p->av, te);
    T_SeLi& li = p->seLi.li[0];
    if (ReadListLines(p->av, ueb17, lines, li)) ListFileLines(p->av, li);
    const std::vector<T_SeObj> rows = ClipboardRows(p->av, ueb17, text);
    PasteRows(li, 1 + flags % 4 * 100, rows);
    RowsClipboardText(p->av, li, 1, 400);
    return 0;
}
