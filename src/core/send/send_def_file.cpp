/*
 * Builds and reads the send definition file as one fixed-size binary image. Each part sits at a
 * fixed offset and is copied as raw record bytes. Writing starts from a zero-filled image, copies
 * the records in, and stores the filter flags and editor window handles as 0. Reading checks the
 * size and the tag, then takes each part only when the length field at its start matches. Fields
 * from the file are clamped into working ranges, and afterwards every definition is stopped and
 * counted. ReadSendDefFile and WriteSendDefFile add the file access and build the error notices.
 */
#include "core/send/send_def_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/foundation/catalogue.h"
#include "core/foundation/conversions.h"
#include "core/foundation/file_header.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_control.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"

namespace vt8 {

namespace {

constexpr uint32_t kFilterAktivOfs1 = 240;  // "filter active" bytes inside T_AllgPar
constexpr uint32_t kFilterAktivOfs2 = 452;

// Copies raw bytes, so the caller must keep ofs plus sizeof value within the image, which is
// pre-sized to kSdfSize.
template <typename T>
void Put(std::string& image, size_t ofs, const T& value) {
    std::memcpy(image.data() + ofs, &value, sizeof value);
}

// Uses memcpy, so an unaligned offset is fine. The bounds rest on the image size checked
// beforehand.
template <typename T>
T Get(std::string_view image, size_t ofs) {
    T value;
    std::memcpy(&value, image.data() + ofs, sizeof value);
    return value;
}

int32_t GetInt(std::string_view image, size_t ofs) { return Get<int32_t>(image, ofs); }

// Widening to int64 lets one range check serve every field type. Example: anst 9 becomes 4, and -3
// becomes 0.
template <typename T>
void Clamp(T& value, int64_t lo, int64_t hi) {
    value = static_cast<T>(std::clamp<int64_t>(value, lo, hi));
}

// Bytes from a damaged or foreign file are brought into the ranges the
// editors and the send engine work with (those a telegram file's lines are
// held to); a file this program wrote passes unchanged.
void MakeSafe(T_SeObj& o) {
    // Masks keep the low bits: an lg of 13 becomes 5, and a tnr of 1030 becomes 6. Any nonzero akt
    // becomes 1.
    o.lg &= 7;
    o.da &= 3;
    o.sys &= 7;
    o.tnr &= 1023;
    o.akt = o.akt != 0;
    Clamp(o.typ, -1, kTypeImpulses);
}

// The caller passes liste: 0 for telegrams, 1 for lists.
void MakeSafe(T_SeDef& d, int32_t liste) {
    MakeSafe(d.obj);
    d.liste = liste;
    d.hwnd = 0;  // the window that asked for progress messages is gone
    Clamp(d.ilo, 0, 255);
    Clamp(d.anst, 0, 4);
    Clamp(d.min, 0, kHeaderMaxMin);
    Clamp(d.anstTNr, 0, 1023);
    Clamp(d.anstDa, 0, 3);
    Clamp(d.anstByte, 0, 255);
    Clamp(d.anzT, 0, 100000);
    Clamp(d.send, 0, 4);
    Clamp(d.anzO, 0, kHeaderMaxAnzO);
    Clamp(d.wzt, 0, kHeaderMaxWzt);
    Clamp(d.stNr, 0, kMaxStations);
    Clamp(d.tge, 0, 1);
    Clamp(d.ueb, 0, 1);
    Clamp(d.tfk, 0, 31);
    Clamp(d.shft, 0, 2);
}

void MakeSafe(T_SeTe& te) {
    MakeSafe(te.def, 0);
    // anz is limited to 0..kPayloadBits.
    te.anz = std::clamp(te.anz, 0, kPayloadBits);
}

void MakeSafe(T_SeLi& li) {
    MakeSafe(li.def, 1);
    Clamp(li.aktZeile, 0, kListRows);  // 0: not yet in the editor
    Clamp(li.aktSpalte, 0, 255);
    for (T_SeObj& o : li.objs) MakeSafe(o);
}

// The record starts with its own size, and a mismatch leaves the channel's parameters unchanged.
// The station count is recomputed from the station list rather than taken from the file.
void TakeBetriebsPar(std::string_view image, size_t ofs, T_BetriebsPar& bp) {
    if (GetInt(image, ofs) != static_cast<int32_t>(sizeof(T_BetriebsPar))) return;
    bp = Get<T_BetriebsPar>(image, ofs);
    bp.st.anz = StationCount(bp.st);
}

// The notice is the catalogue text followed directly by the path, with nothing between them.
SendFileResult Failure(const Program& p, int text, const std::string& path) {
    return {false, text, Txt(p.av.TxtList, text) + path};
}

}  // namespace

std::string SendDefImage(const Program& p) {
    // The zero fill means any byte that nothing writes stays 0.
    std::string image(kSdfSize, '\0');
    Put(image, kHdrTagOfs, kFileTag);
    Put(image, kHdrSizeOfs, kSdfSize);
    Put(image, 8, kSdfHeaderField8);
    Put(image, kHdrAllgParOfs, p.ap);
    // The filter flags are cleared only in the image. p.ap keeps them.
    image[kHdrAllgParOfs + kFilterAktivOfs1] = 0;
    image[kHdrAllgParOfs + kFilterAktivOfs2] = 0;
    Put(image, kHdrBetriebsPar1Ofs, p.com1.bp);
    Put(image, kHdrBetriebsPar2Ofs, p.com2.bp);

    // The telegram block is copied, so its window handles can be cleared without changing p.
    T_SeTeBlock tele = p.seTe;
    for (T_SeTe& te : tele.te) te.def.hwnd = 0;
    Put(image, kSdfSeTeOfs, tele);
    // The list block is large: it is patched in place rather than copied.
    Put(image, kSdfSeLiOfs, p.seLi);
    // The offset is the block start, plus its 4-byte length field, plus n times the list record
    // size, plus hwnd's offset within the definition.
    for (int n = 0; n < kSendSlots; ++n)
        Put(image, kSdfSeLiOfs + 4 + n * sizeof(T_SeLi) + offsetof(T_SeDef, hwnd), uint32_t{0});

    Put(image, kSdfTxtLgOfs, kSdfTxtLg);
    // The element text file name is converted to a fixed-length short string and stored right
    // after its length field.
    uint8_t name[kSdfTxtLg];
    Utf8ToShortString(p.av.dtTxt, name, sizeof name);
    std::memcpy(image.data() + kSdfTxtOfs, name, sizeof name);
    return image;
}

bool ApplySendDefImage(Program& p, std::string_view image) {
    // The smaller size is the older file, which ends before the name.
    if (image.size() != kSdfSize && image.size() != kSdfSizeWithoutTxt) return false;
    if (Get<uint32_t>(image, kHdrTagOfs) != kFileTag) return false;

    // The general parameters are taken only when their length field matches. maxlog always keeps
    // its current value, and a mode that is not stored keeps the current prot.
    if (GetInt(image, kHdrAllgParOfs) == static_cast<int32_t>(sizeof(T_AllgPar))) {
        const int32_t maxlog = p.ap.maxlog;
        const int32_t prot = p.ap.prot;
        p.ap = Get<T_AllgPar>(image, kHdrAllgParOfs);
        p.ap.maxlog = maxlog;
        // Modes 3 and 4 belong to a tool window and are never stored.
        if (!IsStoredMode(p.ap.prot)) p.ap.prot = prot;
    }
    TakeBetriebsPar(image, kHdrBetriebsPar1Ofs, p.com1.bp);
    TakeBetriebsPar(image, kHdrBetriebsPar2Ofs, p.com2.bp);

    // Each block is taken only when the one before it was.
    if (GetInt(image, kSdfSeTeOfs) == kSeTeBlockSize) {
        // After the raw copy, every telegram is clamped by MakeSafe.
        std::memcpy(&p.seTe, image.data() + kSdfSeTeOfs, sizeof p.seTe);
        for (T_SeTe& te : p.seTe.te) MakeSafe(te);
        if (GetInt(image, kSdfSeLiOfs) == kSeLiBlockSize) {
            std::memcpy(&p.seLi, image.data() + kSdfSeLiOfs, sizeof p.seLi);
            for (T_SeLi& li : p.seLi.li) MakeSafe(li);
            // The name exists only in a full-size image. It replaces dtTxt only when dtTxt is
            // empty and the stored name is not.
            if (image.size() == kSdfSize && GetInt(image, kSdfTxtLgOfs) == kSdfTxtLg) {
                const auto* name = reinterpret_cast<const uint8_t*>(image.data() + kSdfTxtOfs);
                const std::string stored = ShortStringToUtf8(name, kSdfTxtLg);
                if (!stored.empty() && p.av.dtTxt.empty()) p.av.dtTxt = stored;
            }
        }
    }
    // This runs even when no block was taken, so every definition is idle and every list count
    // matches its rows.
    StopAll(p);
    CountAll(p);
    return true;
}

SendFileResult ReadSendDefFile(Program& p, const std::string& path, const std::string& defaultPath) {
    // A file larger than the image size cannot be read.
    const std::optional<std::string> bytes = ReadFileLimited(path, kSdfSize);
    if (!bytes) {
        std::error_code ec;
        // If the existence check itself fails, the default file counts as missing and is no error.
        // A default file that exists but cannot be read is an error.
        if (path == defaultPath && !std::filesystem::exists(path, ec)) {
            StopAll(p);
            CountAll(p);
            return {true, 0, {}};
        }
        return Failure(p, kTextSendDefReadError, path);
    }
    // The image is refused only for a wrong size or a missing tag.
    if (!ApplySendDefImage(p, *bytes)) return Failure(p, kTextSendDefReadError, path);
    // The records now match this file, so it becomes the current file and nothing is unsaved.
    p.av.dtSeTeLi = path;
    p.av.setelisav = false;
    return {true, 0, {}};
}

SendFileResult WriteSendDefFile(Program& p, const std::string& path, FileReplacer replace) {
    // A null replacer is a failure. Otherwise the image is built fresh from the current records.
    if (replace == nullptr || !replace(path, SendDefImage(p))) return Failure(p, kTextSendDefWriteError, path);
    p.av.setelisav = false;
    return {true, 0, {}};
}

}  // namespace vt8
