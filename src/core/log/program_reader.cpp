#include "core/log/program_reader.h"

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/log/log_file.h"

namespace vt8 {

bool OpenLogReader(Program& p, LogReader& r) {
    r.onReadError = [&p] {
        if (p.host) p.host->notice(Txt(p.av.TxtList, kLogUnreadableText), NoticeSymbol::Error, NoticeButtons::Ok);
    };
    return ReaderOpen(r, p.log, &p.ap.aflt);
}

}  // namespace vt8
