/*
 * Carries out the programming device's menu commands on the image and the station. RunProgCommand
 * asks for input through the dialog that ProgCommandInput names. StartProgCommand resets the job,
 * error flag and memo, then either acts at once (load, save, show) or queues actions for
 * RunProgJob. FinishProgCommand logs the outcome and describes the image again. A header length of
 * 0 means no image and disables write, save and show; d.error, set by a failing step, decides how
 * a command is reported.
 */
#include "core/progdevice/prog_commands.h"

#include <algorithm>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_job.h"
#include "core/progdevice/prog_memory.h"

namespace vt8 {

namespace {

// Catalogue text numbers, looked up through Txt.
constexpr int kTxtMenuBase = 957;
constexpr int kTxtFileWriteFailed = 976;
constexpr int kTxtImage = 978;
constexpr int kTxtNoImage = 979;
constexpr int kTxtChecksum = 980;
constexpr int kTxtCommandFailed = 982;
constexpr int kTxtBadRange = 984;
constexpr int kTxtDumpHeading = 994;
constexpr int kTxtFileRead = 1012;
constexpr int kTxtFileSaved = 1013;
constexpr int kTxtImageLine = 1014;
constexpr int kTxtNoImageToUse = 1015;
constexpr int kTxtCommandDone = 1065;
constexpr int kTxtImageTooLong = 1066;
constexpr int kTxtFileTooLong = 1067;
constexpr int kTxtFileRefused = 1201;

constexpr uint16_t kStationParamsAddress = 0xEFF0;

// A header length of 0 means no image; the refusal is logged as an error.
bool HasImage(Program& p, ProgDevice& d) {
    if (d.image.header.length != 0) return true;
    LogError(p, d, Txt(p.av.TxtList, kTxtNoImageToUse));
    return false;
}

// The file goes into the image (its header stays the file's); the station's
// memory is read chunk by chunk into the job's buffer and compared.
void AddCompare(Program& p, ProgDevice& d, ProgJob& j, const std::string& path) {
    // A failed load queues nothing. Each chunk is at most kMaxWriteLength bytes and carries its
    // data offset: an image 2.5 times that long makes three chunks, the last one half as long. The
    // file's header check keeps start + off within FFFF.
    if (!LoadFwpFile(p, d, path)) return;
    const uint32_t start = d.image.header.start;
    const uint32_t length = d.image.header.length;
    for (uint32_t off = 0; off < length; off += kMaxWriteLength) {
        const auto n = static_cast<uint16_t>(std::min<uint32_t>(kMaxWriteLength, length - off));
        j.actions.push_back({ProgAct::LogChunk, static_cast<int32_t>(off)});
        AddReadMemory(j, static_cast<uint16_t>(start + off), n, false, true);
        j.actions.push_back({ProgAct::CompareChunk, static_cast<int32_t>(off)});
    }
    j.actions.push_back({ProgAct::CompareResult, 0, path});
}

}  // namespace

void OpenProgDevice(Program& p, ProgDevice& d) {
    ClearRing(d.ring);
    // Only the header is cleared, which marks the image empty; the data bytes stay in the buffer.
    d.image.header = {};
    d.error = false;
    ClearMemo(d);
    d.lblAdr.clear();
    d.lblSp = ImageDescription(p.av.TxtList, d.image);
    LogLine(p, d, Txt(p.av.TxtList, kTxtImageLine));
    // The range the read dialog offers first.
    d.rangeText = "E800-EFFF";
}

ProgInput ProgCommandInput(int tag) {
    switch (tag) {
        case kProgReadStation: return ProgInput::Range;
        case kProgReadFile:
        case kProgCompare: return ProgInput::OpenFile;
        case kProgSaveFile: return ProgInput::SaveFile;
        default: return ProgInput::None;
    }
}

// answer is null when the command asks nothing or its dialog gave no answer, and commands that
// need an answer then queue nothing. Read file, save and show act at once and leave the job empty.
void StartProgCommand(Program& p, ProgDevice& d, ProgJob& j, int tag, const std::string* answer) {
    const TextList& t = p.av.TxtList;
    j = ProgJob{};
    j.tag = tag;
    d.lblAdr.clear();
    ClearMemo(d);
    d.error = false;
    j.caption = WithoutAccelerator(ProgMenuCaption(t, tag));
    LogLine(p, d, j.caption);

    switch (tag) {
        case kProgStationParams:
            AddReadMemory(j, kStationParamsAddress, 16, true, true);
            j.actions.push_back({ProgAct::EditParams});
            AddProgramStation(j);
            break;
        case kProgReadStation:
            if (!answer) break;
            // The typed range is remembered even when it does not parse, so the dialog shows it
            // again.
            d.rangeText = *answer;
            if (const std::optional<AddressRange> r = ParseAddressRange(*answer)) {
                AddReadMemory(j, r->start, r->length, true, false);
            } else {
                LogError(p, d, FormatText(Txt(t, kTxtBadRange), {*answer}));
            }
            break;
        case kProgWriteStation:
            if (!HasImage(p, d)) break;
            // An image longer than kMaxWriteLength is refused before anything is queued.
            if (d.image.header.length > kMaxWriteLength) {
                LogError(p, d, Txt(t, kTxtImageTooLong));
                break;
            }
            AddProgramStation(j);
            break;
        case kProgReadFile:
            if (answer) LoadFwpFile(p, d, *answer);
            break;
        case kProgSaveFile:
            if (HasImage(p, d) && answer) SaveFwpFile(p, d, *answer);
            break;
        case kProgCompare:
            if (answer) AddCompare(p, d, j, *answer);
            break;
        case kProgShow: ShowImageCommand(p, d); break;
        default: break;
    }
}

void FinishProgCommand(Program& p, ProgDevice& d, ProgJob& j) {
    const TextList& t = p.av.TxtList;
    if (d.error) {
        LogLine(p, d, Txt(t, kTxtCommandFailed));
    } else if (j.tag != kProgShow) {
        ClearMemo(d);
        LogLine(p, d, j.caption + Txt(t, kTxtCommandDone));
    }
    AddMemoLine(d, "");
    d.lblSp = ImageDescription(t, d.image);
    LogLine(p, d, Txt(t, kTxtImageLine));
}

void RunProgCommand(Program& p, ProgDevice& d, int tag, const ProgDialogs& dialogs) {
    std::string answer;
    bool given = false;
    switch (ProgCommandInput(tag)) {
        case ProgInput::Range:
            answer = d.rangeText;
            // A dialog that is not set counts as cancelled. Save asks only while there is an
            // image; the answers start from the remembered range or FWP path.
            given = dialogs.askRange && dialogs.askRange(answer);
            break;
        case ProgInput::OpenFile:
            answer = p.av.dtfwp;
            given = dialogs.openFile && dialogs.openFile(answer);
            break;
        case ProgInput::SaveFile:
            answer = p.av.dtfwp;
            given = d.image.header.length != 0 && dialogs.saveFile && dialogs.saveFile(answer);
            break;
        case ProgInput::None: break;
    }
    ProgJob j;
    StartProgCommand(p, d, j, tag, given ? &answer : nullptr);
    RunProgJob(p, d, j, dialogs.editStationParams);
}

bool ProgCommandEnabled(const ProgDevice& d, int tag) {
    if (tag == kProgWriteStation || tag == kProgSaveFile || tag == kProgShow) return d.image.header.length != 0;
    return true;
}

std::string ProgMenuCaption(const TextList& texts, int tag) {
    // Index of each command's item in the menu, separators counted.
    static constexpr int kItemIndex[] = {-1, 0, 2, 3, 5, 6, 8, 9};
    // The table is indexed by the tag itself; the text number is kTxtMenuBase plus the item index,
    // so index 5 gives text 962.
    if (tag < kProgStationParams || tag > kProgShow) return {};
    return Txt(texts, kTxtMenuBase + kItemIndex[tag]);
}

std::string WithoutAccelerator(const std::string& caption) {
    std::string s;
    // Example: "Save &as && close" becomes "Save as & close"; a lone trailing & is dropped.
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') s += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == '&') s += caption[++i];
    }
    return s;
}

std::string ImageDescription(const TextList& texts, const FwpImage& image) {
    const uint16_t length = image.header.length;
    if (length == 0) return Txt(texts, kTxtImage) + Txt(texts, kTxtNoImage);
    const int32_t start = image.header.start;
    // Example: start E800 with length 800 shows E800-EFFF; only the checksum's low byte is shown.
    return Txt(texts, kTxtImage) + HexWord(start) + "-" + HexWord(start + length - 1) + Txt(texts, kTxtChecksum) +
           HexByte(static_cast<uint8_t>(image.header.sum));
}

// On success the path becomes the default for the next dialog. Every failure sets the error and
// shows a notice, and a too-long file also gets its own log line. A checksum failure leaves the
// image empty.
bool LoadFwpFile(Program& p, ProgDevice& d, const std::string& path) {
    const TextList& t = p.av.TxtList;
    const FwpError e = ReadFwpFile(path, d.image);
    if (e == FwpError::None) {
        p.av.dtfwp = path;
        LogLine(p, d, path + Txt(t, kTxtFileRead));
        return true;
    }
    if (e == FwpError::TooLong) LogError(p, d, Txt(t, kTxtFileTooLong));
    d.error = true;
    p.host->notice(Txt(t, kTxtFileRefused), NoticeSymbol::Error, NoticeButtons::Ok);
    return false;
}

bool SaveFwpFile(Program& p, ProgDevice& d, const std::string& path) {
    const TextList& t = p.av.TxtList;
    if (!HasImage(p, d)) return false;
    if (!WriteFwpFile(path, d.image)) {
        d.error = true;
        p.host->notice(Txt(t, kTxtFileWriteFailed), NoticeSymbol::Error, NoticeButtons::Ok);
        return false;
    }
    // The written file carries a checksum recomputed from the data, so the image's header is
    // brought to the same value.
    UpdateChecksum(d.image);
    p.av.dtfwp = path;
    LogLine(p, d, path + Txt(t, kTxtFileSaved));
    return true;
}

// Runs a compare without StartProgCommand, so the error flag and memo are not reset first.
void CompareCommand(Program& p, ProgDevice& d, const std::string& path) {
    ProgJob j;
    AddCompare(p, d, j, path);
    RunProgJob(p, d, j);
}

void ShowImageCommand(Program& p, ProgDevice& d) {
    if (!HasImage(p, d)) return;
    d.lblAdr = Txt(p.av.TxtList, kTxtDumpHeading);
    for (const std::string& line : ImageDump(d.image)) AddMemoLine(d, line);
}

}  // namespace vt8
