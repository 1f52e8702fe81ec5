/*
 * Closes in a fixed order: unsaved send definitions are handled first, so that a cancel or failed
 * save returns before any channel, setting or log is touched.
 */
#include "core/app/close_sequence.h"

#include "core/app/program_files.h"
#include "core/app/recent_files.h"
#include "core/app/send_commands.h"
#include "core/link/channel.h"
#include "core/log/log_file.h"

namespace vt8 {

bool CloseProgram(Program& p) {
    if (!SaveChangedDefinitions(p)) return false;
    p.av.setelisav = false;
    CloseAllChannels(p);
    RecentFilesToSettings(p);
    CloseLog(p, DefaultLogName(p));
    return true;
}

}  // namespace vt8
