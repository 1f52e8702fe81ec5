#include "core/progdevice/prog_commands.h"

#include <algorithm>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_memory.h"

namespace vt8 {

namespace {

constexpr int kTxtMenuBase = 957;
constexpr int kTxtFileWriteFailed = 976;
constexpr int kTxtImage = 978;
constexpr int kTxtNoImage = 979;
constexpr int kTxtChecksum = 980;
constexpr int kTxtCommandFailed = 982;
constexpr int kTxtBadRange = 984;
constexpr int kTxtDumpHeading = 994;
constexpr int kTxtCompareChunk = 996;
constexpr int kTxtCompareResult = 1001;
constexpr int kTxtDifference = 1003;
constexpr int kTxtNoDifference = 1004;
constexpr int kTxtDifferences = 1005;
constexpr int kTxtTooManyDifferences = 1006;
constexpr int kTxtFileRead = 1012;
constexpr int kTxtFileSaved = 1013;
constexpr int kTxtImageLine = 1014;
constexpr int kTxtNoImageToUse = 1015;
constexpr int kTxtCommandDone = 1065;
constexpr int kTxtImageTooLong = 1066;
constexpr int kTxtFileTooLong = 1067;
constexpr int kTxtFileRefused = 1201;

constexpr uint16_t kStationParamsAddress = 0xEFF0;
constexpr int kMaxDifferences = 1000;

bool HasImage(Program& p, ProgDevice& d) {
    if (d.image.header.length != 0) return true;
    LogError(p, d, Txt(p.av.TxtList, kTxtNoImageToUse));
    return false;
}

}  // namespace

void OpenProgDevice(Program& p, ProgDevice& d) {
    ClearRing(d.ring);
    d.image.header = {};
    d.error = false;
    ClearMemo(d);
    d.lblAdr.clear();
    d.lblSp = ImageDescription(p.av.TxtList, d.image);
    LogLine(p, d, Txt(p.av.TxtList, kTxtImageLine));
    d.rangeText = "E800-EFFF";
}

void RunProgCommand(Program& p, ProgDevice& d, int tag, const ProgDialogs& dialogs) {
    const TextList& t = p.av.TxtList;
    d.lblAdr.clear();
    ClearMemo(d);
    d.error = false;
    const std::string caption = WithoutAccelerator(ProgMenuCaption(t, tag));
    LogLine(p, d, caption);

    std::string path = p.av.dtfwp;
    switch (tag) {
        case kProgStationParams: StationParamsCommand(p, d, dialogs); break;
        case kProgReadStation: {
            std::string range = d.rangeText;
            if (!dialogs.askRange || !dialogs.askRange(range)) break;
            d.rangeText = range;
            ReadRangeCommand(p, d, range);
            break;
        }
        case kProgWriteStation: WriteStationCommand(p, d); break;
        case kProgReadFile:
            if (dialogs.openFile && dialogs.openFile(path)) LoadFwpFile(p, d, path);
            break;
        case kProgSaveFile:
            if (HasImage(p, d) && dialogs.saveFile && dialogs.saveFile(path)) SaveFwpFile(p, d, path);
            break;
        case kProgCompare:
            if (dialogs.openFile && dialogs.openFile(path)) CompareCommand(p, d, path);
            break;
        case kProgShow: ShowImageCommand(p, d); break;
        default: break;
    }

    if (d.error) {
        LogLine(p, d, Txt(t, kTxtCommandFailed));
    } else if (tag != kProgShow) {
        ClearMemo(d);
        LogLine(p, d, caption + Txt(t, kTxtCommandDone));
    }
    AddMemoLine(d, "");
    d.lblSp = ImageDescription(t, d.image);
    LogLine(p, d, Txt(t, kTxtImageLine));
}

bool ProgCommandEnabled(const ProgDevice& d, int tag) {
    if (tag == kProgWriteStation || tag == kProgSaveFile || tag == kProgShow) return d.image.header.length != 0;
    return true;
}

std::string ProgMenuCaption(const TextList& texts, int tag) {
    // Index of each command's item in the menu, separators counted.
    static constexpr int kItemIndex[] = {-1, 0, 2, 3, 5, 6, 8, 9};
    if (tag < kProgStationParams || tag > kProgShow) return {};
    return Txt(texts, kTxtMenuBase + kItemIndex[tag]);
}

std::string WithoutAccelerator(const std::string& caption) {
    std::string s;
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
    return Txt(texts, kTxtImage) + HexWord(start) + "-" + HexWord(start + length - 1) + Txt(texts, kTxtChecksum) +
           HexByte(static_cast<uint8_t>(image.header.sum));
}

void StationParamsCommand(Program& p, ProgDevice& d, const ProgDialogs& dialogs) {
    std::array<uint8_t, 16> block{};
    if (!ReadImage(p, d, kStationParamsAddress, block.size()) || d.image.header.length != block.size()) return;
    std::copy_n(d.image.data.begin(), block.size(), block.begin());
    if (!dialogs.editStationParams || !dialogs.editStationParams(block)) return;
    std::copy(block.begin(), block.end(), d.image.data.begin());
    UpdateChecksum(d.image);
    ProgramStation(p, d);
}

void ReadRangeCommand(Program& p, ProgDevice& d, const std::string& range) {
    const std::optional<AddressRange> r = ParseAddressRange(range);
    if (!r) {
        LogError(p, d, FormatText(Txt(p.av.TxtList, kTxtBadRange), {range}));
        return;
    }
    ReadImage(p, d, r->start, r->length);
}

void WriteStationCommand(Program& p, ProgDevice& d) {
    if (!HasImage(p, d)) return;
    if (d.image.header.length > kMaxWriteLength) {
        LogError(p, d, Txt(p.av.TxtList, kTxtImageTooLong));
        return;
    }
    ProgramStation(p, d);
}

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
    UpdateChecksum(d.image);
    p.av.dtfwp = path;
    LogLine(p, d, path + Txt(t, kTxtFileSaved));
    return true;
}

void CompareCommand(Program& p, ProgDevice& d, const std::string& path) {
    const TextList& t = p.av.TxtList;
    if (!LoadFwpFile(p, d, path)) return;
    // The image stays the file's; the station's memory goes to a buffer of its own.
    const FwpImage& file = d.image;
    const uint32_t start = file.header.start;
    const uint32_t length = file.header.length;
    std::vector<uint8_t> station(kMaxWriteLength);
    int differences = 0;
    int chunk = 1;
    for (uint32_t off = 0; off < length && differences < kMaxDifferences; off += kMaxWriteLength, ++chunk) {
        const auto n = static_cast<uint16_t>(std::min<uint32_t>(kMaxWriteLength, length - off));
        const uint32_t first = start + off;
        LogLine(p, d, FormatText(Txt(t, kTxtCompareChunk), {chunk, first, first + n - 1}));
        uint16_t count = 0;
        // Bytes the station did not send cannot be compared.
        if (!ReadMemory(p, d, static_cast<uint16_t>(first), n, station.data(), count)) return;
        for (uint32_t i = 0; i < std::min<uint32_t>(n, count); ++i) {
            const uint8_t f = file.data[off + i];
            if (f == station[i]) continue;
            LogError(p, d, FormatText(Txt(t, kTxtDifference), {first + i, f, station[i]}));
            if (++differences == kMaxDifferences) {
                LogLine(p, d, Txt(t, kTxtTooManyDifferences));
                break;
            }
        }
    }
    LogLine(p, d, Txt(t, kTxtCompareResult) + path + Txt(t, differences ? kTxtDifferences : kTxtNoDifference));
}

void ShowImageCommand(Program& p, ProgDevice& d) {
    if (!HasImage(p, d)) return;
    d.lblAdr = Txt(p.av.TxtList, kTxtDumpHeading);
    for (const std::string& line : ImageDump(d.image)) AddMemoLine(d, line);
}

}  // namespace vt8
