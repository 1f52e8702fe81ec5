/*
 * Each of ReadImage, WriteMemory, StationCommand and ProgramStation builds a ProgJob with one Add
 * call and hands it to RunProgJob, so these blocking forms and the step form share one path. The
 * two log helpers build catalogue texts from a base number plus an offset. AdjustImageForStation
 * edits an image's bytes before it is written and then recomputes its checksum.
 */
#include "core/progdevice/prog_memory.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_job.h"
#include "core/progdevice/prog_line.h"

namespace vt8 {

namespace {

constexpr int kTxtTransferReportBase = 978;
constexpr int kTxtOperationTitle = 983;
constexpr int kTxtOperationBase = 984;
constexpr int kTxtTransferStatusBase = 1060;

}  // namespace

void OperationTitle(Program& p, ProgDevice& d, int k) {
    const TextList& t = p.av.TxtList;
    // The log line is the title text followed by the text at kTxtOperationBase + k, so k picks the
    // operation's name by offset.
    LogLine(p, d, Txt(t, kTxtOperationTitle) + Txt(t, kTxtOperationBase + k));
}

// The operation offsets from 978, so kTransferRead (12) uses text 990. The status offsets from
// 1060, so complete (0) uses 1060 and short (4) uses 1064. Any status other than complete goes to
// the error log.
void TransferReport(Program& p, ProgDevice& d, int operation, uint32_t count, int status) {
    const TextList& t = p.av.TxtList;
    const std::string text =
        FormatText(Txt(t, kTxtTransferReportBase + operation), {count, Txt(t, kTxtTransferStatusBase + status)});
    if (status != kTransferComplete) LogError(p, d, text);
    else LogLine(p, d, text);
}

bool ReadImage(Program& p, ProgDevice& d, uint16_t start, uint16_t length) {
    ProgJob j;
    AddReadMemory(j, start, length, true, false);
    return RunProgJob(p, d, j);
}

bool WriteMemory(Program& p, ProgDevice& d) {
    ProgJob j;
    AddWriteMemory(j);
    return RunProgJob(p, d, j);
}

bool StationCommand(Program& p, ProgDevice& d, int k) {
    ProgJob j;
    AddStationCommand(j, k, 0, false);
    return RunProgJob(p, d, j);
}

void AdjustImageForStation(FwpImage& image) {
    const uint32_t start = image.header.start;
    // end is limited by the bytes actually held, so a header length larger than the data cannot
    // move the indexes below past it; start 0xE000 with length and data both 0x1000 gives end
    // 0xF000.
    const uint32_t end = start + std::min<uint32_t>(image.header.length, static_cast<uint32_t>(image.data.size()));
    if (start == 0xE000) {
        if (end > start) image.data[0] = 0;
    } else if (start <= 0xE809 && end > 0xEFF9 && (image.data[0xEFF9 - start] & 0x08) == 0) {
        image.data[0xE809 - start] = 0;
    }
    // The checksum is recomputed whichever branch ran, so it matches the bytes as they are now.
    UpdateChecksum(image);
}

void ProgramStation(Program& p, ProgDevice& d) {
    ProgJob j;
    AddProgramStation(j);
    RunProgJob(p, d, j);
}

}  // namespace vt8
