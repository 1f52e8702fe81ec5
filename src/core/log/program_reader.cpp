/*
 * Opens a reader on the program's log through the output filter, reporting an unreadable page as a
 * host notice naming the log file.
 */
#include "core/log/program_reader.h"

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shown_text.h"
#include "core/log/log_file.h"

namespace vt8 {

bool OpenLogReader(Program& p, LogReader& r) {
    // The callback holds p by reference, so r must not outlive p.
    r.onReadError = [&p] {
        if (p.host)
            p.host->notice(Txt(p.av.TxtList, kLogUnreadableText) + "\n" + ShownName(p.av.dtlog), NoticeSymbol::Error,
                           NoticeButtons::Ok);
    };
    return ReaderOpen(r, p.log, &p.ap.aflt);
}

}  // namespace vt8
