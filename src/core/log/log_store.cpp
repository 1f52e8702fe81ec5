#include "core/log/log_store.h"

#include "core/app/program.h"

namespace vt8 {

// Until the log file exists, entries are only numbered and handed on.
void LogTel(Program& p, T_Telegramm& te) {
    static_cast<void>(te);
    if (p.onLogged) p.onLogged(te);
}

}  // namespace vt8
