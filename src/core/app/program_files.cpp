/*
 * Builds the default log and send definition file names from the current text list, the data
 * directory and the instance number, and shows the missing-file warning through the host.
 */
#include "core/app/program_files.h"

#include "core/foundation/catalogue.h"
#include "core/foundation/file_names.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_format.h"

namespace vt8 {

namespace {

constexpr int kTextFileMissing = 820;

}  // namespace

std::string DefaultLogName(Program& p) {
    // Without a host the day is taken as 1, so a daily log name can still be formed.
    const int day = p.host ? p.host->localTime().wDay : 1;
    return DefaultLogFileName(p.av.TxtList, p.av.DataDir, p.av.pnr, p.einst.opt[kOptDailyLog], day);
}

std::string DefaultSendDefName(const Program& p) {
    return DefaultSendDefFileName(p.av.TxtList, p.av.DataDir, p.av.pnr);
}

void WarnMissingFile(Program& p, const std::string& file) {
    if (p.host)
        p.host->notice(FormatText(Txt(p.av.TxtList, kTextFileMissing), {file}), NoticeSymbol::Warning,
                       NoticeButtons::Ok);
}

}  // namespace vt8
