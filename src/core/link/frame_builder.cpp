/*
 * Builds every outgoing frame inside one T_Telegramm record, with all byte writes kept inside its
 * buffer. PrepareFrame resets the record and sets the variable-frame start bytes, a builder writes
 * the user bytes and sets te.lg, and CloseVariableFrame clamps te.lg and writes the checksum, end
 * byte and both L bytes. Telegram frames pass through FinishFrame, which in the interface modes
 * first repacks the telegram into a bit string with check bits and an interface header.
 * ShortTelegram may then fold the result into the fixed frame. Interface frames start with
 * StartInterfaceFrame, whose te.lg makes CloseVariableFrame place the checksum right after the
 * data.
 */
#include "core/link/frame_builder.h"

#include <algorithm>
#include <array>

#include "core/foundation/protocol_mode.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/telegram_fields.h"
#include "core/link/check_bits.h"

namespace vt8 {

namespace {

// Status and kind the builders give their frames.
constexpr uint8_t kKindTelegram = 3;
constexpr uint8_t kKindInterfaceFrame = 5;
constexpr uint8_t kKindImpulses = 6;

constexpr uint8_t kSenderDirection = 2;  // ger of frames the program sends
constexpr int kPdmHamming = 2;           // elements of a bp.pdm group
// The bp.pdm group of the sender, also taken by any direction outside 1..3.
constexpr int kPdmSenderGroup = 1;

// Writes v at frame byte pos; a position outside the buffer is skipped.
void Put(T_Telegramm& te, int64_t pos, uint8_t v) {
    if (pos >= 0 && pos < kFrameBufferSize) te.b[pos] = v;
}

// Little-endian: 1200 (0x04B0) becomes B0 at pos and 04 at pos + 1. Bits above 15 are dropped, and
// each byte is bounded on its own.
void PutWord(T_Telegramm& te, int pos, int32_t v) {
    Put(te, pos, static_cast<uint8_t>(v));
    Put(te, pos + 1, static_cast<uint8_t>(v >> 8));
}

// A telegram frame ready to carry sz data bytes from byte 8 under an interface
// header of the given type.
void StartInterfaceFrame(const T_ComVar& cv, uint8_t typ, uint8_t ger, uint8_t dlg, int sz, T_Telegramm& te) {
    PrepareFrame(cv, te);
    WriteInterfaceHeader(te, typ, ger, dlg);
    // The two bytes beyond the data are for the checksum and 0x16. For example, sz 48 gives lg 58,
    // which equals kParameterFrameSize.
    te.lg = static_cast<int16_t>(kInterfaceDataStart + sz + 2);
}

}  // namespace


int8_t TelegramOffset(const T_BetriebsPar& bp, int ek) {
    // A direction outside 1..4 is treated as carrying the station byte.
    if (ek < 1 || ek > 4) return 0;
    // Only the low byte counts, so an stvh of 0x100 also means "absent".
    return (bp.stvh[ek - 1] & 0xFF) == 0 ? -1 : 0;
}

int HammingIndex(const T_BetriebsPar& bp, int ek) {
    // ek 2 maps to group 1, the same group as the fallback.
    const int group = ek >= 1 && ek <= 3 ? ek - 1 : kPdmSenderGroup;
    return bp.pdm[group][kPdmHamming];
}

uint8_t FrameChecksum(std::span<const uint8_t> b, int lg) {
    // The sum starts after 0x10 for a fixed frame, or after 0x68 L L 0x68 otherwise. An empty span
    // starts at 4 and sums nothing.
    const size_t first = !b.empty() && b[0] == kFixedFrameStart ? 1 : 4;
    // The sum stops before the checksum and end bytes. For example, lg 8 sums bytes 4 and 5.
    const size_t end = lg < 2 ? 0 : std::min(static_cast<size_t>(lg - 2), b.size());
    uint8_t sum = 0;
    for (size_t i = first; i < end; ++i) sum = static_cast<uint8_t>(sum + b[i]);
    return sum;
}

void WriteInterfaceHeader(T_Telegramm& te, uint8_t typ, uint8_t ger, uint8_t dlg) {
    te.typ = typ;
    te.ger = ger;
    te.fehl = 0;
    te.dlg = dlg;
}

void CloseVariableFrame(T_Telegramm& te) {
    // The lower bound keeps lg - 2 and L from going negative, and 261 keeps L within one byte. For
    // example, lg 3 becomes 6, giving L 0 and a checksum over no bytes.
    te.lg = static_cast<int16_t>(std::clamp<int>(te.lg, 6, kMaxVariableFrame));
    te.b[te.lg - 2] = FrameChecksum(te.b, te.lg);
    te.b[te.lg - 1] = kFrameEnd;
    // L leaves out the four start bytes, the checksum and the end byte.
    te.lg1 = te.lg2 = static_cast<uint8_t>(te.lg - 6);
}

void PrepareFrame(const T_ComVar& cv, T_Telegramm& te) {
    te = T_Telegramm{};
    te.stat = kStatSound;
    te.st1 = te.st2 = kVariableFrameStart;
    te.ek = cv.se.snr;
    te.ofs = TelegramOffset(cv.bp, cv.se.snr);
    te.ta = kKindTelegram;
}

bool FinishFrame(const T_AllgVar& av, const T_AllgPar& ap, const T_BetriebsPar& bp, T_Telegramm& te) {
    int written = te.lg;
    const bool fits = written >= 4 && written <= kMaxVariableFrame - 2;
    // For example, a te.lg of 300 is cut to 259, the frame gets lg 261, and the function returns
    // false.
    written = std::clamp(written, 4, kMaxVariableFrame - 2);
    te.lg = static_cast<int16_t>(written + 2);
    // Runs before the bit packing because the packing reads te.sl and te.ofs.
    DecodeTelegram(av, ap, te);
    if (IsInterfaceMode(ap.prot)) {
        // The interface sends bits: the information bits are taken from the
        // bytes from 8 on, the check bits follow right after the last of them.
        const bool shortTelegram = HasNoHeader(av, ap, te);
        const int n = shortTelegram ? kShortTelegramBits : InformationBits(te.sl, te.ofs == 0);
        const int h = shortTelegram ? kHammingHd2 : HammingIndex(bp, te.ek);
        const int c = CheckBitCount(h);
        std::array<uint8_t, (kMaxInformationBits + kMaxCheckBits + 7) / 8> bits{};
        // Counts only bytes actually written after the header, capped at the bytes that n bits
        // need.
        const int held = std::clamp(written - kInterfaceDataStart, 0, (n + 7) / 8);
        std::copy_n(te.b + kInterfaceDataStart, held, bits.begin());
        // Clears the bits above information bit n in its last byte. For example, n 20 masks
        // bits[2] with 0x0F.
        if (n % 8 != 0) bits[n / 8] &= static_cast<uint8_t>((1u << (n % 8)) - 1);
        PlaceCheckBits(bits, n, h);
        // For example, n 20 plus c 5 gives 25 bits, which need 4 bytes.
        const int sz = (n + c + 7) / 8;
        std::copy_n(bits.begin(), sz, te.b + kInterfaceDataStart);
        // Leave nothing of the byte telegram behind the bit string.
        std::fill(te.b + kInterfaceDataStart + sz, te.b + std::max(written, kInterfaceDataStart + sz), 0);
        WriteInterfaceHeader(te, kIfTelegram, kSenderDirection, static_cast<uint8_t>(n + c));
        te.lg = static_cast<int16_t>(kInterfaceDataStart + sz + 2);
    }
    CloseVariableFrame(te);
    return fits;
}

void ToFixedFrame(T_Telegramm& te) {
    std::copy_n(te.b + 4, 4, te.b + 1);
    std::fill_n(te.b + 5, 4, 0);
    te.st1 = kFixedFrameStart;
    // The fixed frame is five bytes: 0x10, A1, A2, checksum, 0x16.
    te.lg = 5;
}

void ShortTelegram(const T_AllgVar& av, const T_AllgPar& ap, const T_ComVar& cv, uint16_t codeWord,
                   T_Telegramm& te) {
    PrepareFrame(cv, te);
    // A short telegram always carries its station byte, at the telegram start.
    Put(te, av.ofs, static_cast<uint8_t>((codeWord & av.mskst) | ((codeWord >> 1) & 0x80)));
    Put(te, int64_t{av.ofs} + 1, static_cast<uint8_t>((codeWord >> 9) & 7));
    // av.ofs + 2 is the number of bytes written so far.
    te.lg = static_cast<int16_t>(std::clamp(av.ofs + 2, 0, kFrameBufferSize));
    FinishFrame(av, ap, cv.bp, te);
    // The checksum carries over unchanged because both frame forms sum exactly A1 and A2.
    if (!IsInterfaceMode(ap.prot)) ToFixedFrame(te);
}

void ParameterFrame(const T_AllgPar& ap, const T_ComVar& cv1, T_Telegramm& te) {
    StartInterfaceFrame(cv1, kIfParameters, 0, 3 * kParameterBlockSize, 3 * kParameterBlockSize, te);
    te.ta = kKindInterfaceFrame;
    te.stat = kStatParametersAccepted;
    // Groups of bp.pdm: baud, modulation index, Hamming index (the program's
    // business, not sent), lock time, flank index, tolerance, Df, reserved.
    for (int g = 0; g < 3; ++g) {
        const int32_t* p = cv1.bp.pdm[g];
        const int at = kInterfaceDataStart + g * kParameterBlockSize;
        Put(te, at + 0, static_cast<uint8_t>(ap.prot));
        Put(te, at + 1, static_cast<uint8_t>(p[1] + 20));
        // Element 2 is skipped, and only the low 16 bits of each word are sent.
        PutWord(te, at + 2, p[0]);
        PutWord(te, at + 4, p[3]);
        Put(te, at + 6, static_cast<uint8_t>(p[4]));
        Put(te, at + 7, static_cast<uint8_t>(p[5]));
        Put(te, at + 8, static_cast<uint8_t>(p[6]));
        Put(te, at + 9, 0x7D);
        Put(te, at + 10, ap.prot == kModePcm ? 5 : 1);
    }
    CloseVariableFrame(te);
}

int DownloadBlock(const T_ComVar& cv, uint32_t counter, std::span<const uint8_t> bytes, T_Telegramm& te) {
    // The return value tells the caller how far the next block starts.
    const int n = static_cast<int>(std::min<size_t>(bytes.size(), kDownloadBlockMax));
    // Only the counter's low byte is sent, so counter 256 goes out as 0.
    StartInterfaceFrame(cv, kIfDownload, static_cast<uint8_t>(counter), static_cast<uint8_t>(n), n, te);
    te.ta = kKindInterfaceFrame;
    te.stat = kStatDownload;
    std::copy_n(bytes.begin(), n, te.b + kInterfaceDataStart);
    CloseVariableFrame(te);
    return n;
}

bool RawFrame(const T_AllgPar& ap, const T_ComVar& cv, std::span<const uint8_t> payload, int32_t bits,
              T_Telegramm& te) {
    const bool toInterface = IsInterfaceMode(ap.prot);
    const int64_t most = toInterface ? kMaxRawBitsToInterface : int64_t{kFrameBufferSize} * 8;
    const int64_t have = std::min<int64_t>(static_cast<int64_t>(payload.size()) * 8, most);
    const int64_t want = std::max<int32_t>(bits, 0);
    // For example, bits 20 with a 2-byte payload gives taken 16 and returns false. A negative bit
    // count gives want 0, sends nothing and returns true.
    const int taken = static_cast<int>(std::min(want, have));
    const int sz = (taken + 7) / 8;
    if (toInterface) {
        StartInterfaceFrame(cv, kIfTelegram, kSenderDirection, static_cast<uint8_t>(taken), sz, te);
        std::copy_n(payload.begin(), sz, te.b + kInterfaceDataStart);
        CloseVariableFrame(te);
    } else {
        PrepareFrame(cv, te);
        // Clearing the start bytes means a payload shorter than four bytes leaves no 0x68 behind.
        // te.lg is just the payload, with no checksum.
        te.st1 = te.st2 = 0;
        std::copy_n(payload.begin(), sz, te.b);
        te.lg = static_cast<int16_t>(sz);
    }
    te.stat = kStatRawTelegram;
    return taken == want;
}

int ImpulseFrame(const T_ComVar& cv, std::span<const uint16_t> values, T_Telegramm& te) {
    // 125 values give lg 8 + 250 + 2 = 260, which is within 261.
    const int n = static_cast<int>(std::min<size_t>(values.size(), kMaxImpulseValues));
    StartInterfaceFrame(cv, kIfImpulses, kSenderDirection, static_cast<uint8_t>(n), 2 * n, te);
    te.ta = kKindImpulses;
    te.stat = kStatImpulses;
    for (int i = 0; i < n; ++i) PutWord(te, kInterfaceDataStart + 2 * i, values[i]);
    CloseVariableFrame(te);
    return n;
}

}  // namespace vt8
