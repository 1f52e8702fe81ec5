#pragma once
// Building the frames the program sends: telegrams (with check bits and the
// interface header in the interface modes), short telegrams and the fixed
// frame, the parameter frame and download blocks of the line interface, raw
// bit telegrams and impulse sequences. Every builder works inside a
// T_Telegramm and never writes past its 270-byte frame buffer, whatever the
// lengths and counts it is given.
//
// Variable frame: 0x68, L, L, 0x68, L user bytes, checksum, 0x16.
// Fixed frame (direct mode): 0x10, A1, A2, checksum, 0x16.
// In the interface modes the user bytes begin with the interface header:
// typ, ger, fehl, dlg (frame bytes 4..7), the data follow from byte 8.
#include <cstdint>
#include <span>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

constexpr uint8_t kVariableFrameStart = 0x68;
constexpr uint8_t kFixedFrameStart = 0x10;
constexpr uint8_t kFrameEnd = 0x16;
constexpr int kFrameBufferSize = sizeof(T_Telegramm::b);
// L is one byte, so a variable frame holds at most 255 user bytes.
constexpr int kMaxVariableFrame = 255 + 6;
constexpr int kInterfaceDataStart = 8;  // first data byte after the interface header

// Frame types the program sends to the line interface.
constexpr uint8_t kIfParameters = 1;
constexpr uint8_t kIfTelegram = 2;
constexpr uint8_t kIfImpulses = 3;
constexpr uint8_t kIfDownload = 7;

constexpr int kParameterBlockSize = 16;
constexpr int kParameterFrameSize = kInterfaceDataStart + 3 * kParameterBlockSize + 2;  // 58
constexpr int kDownloadBlockMax = 240;
// Impulse values a frame can carry (2 bytes each after the header, L <= 255).
constexpr int kMaxImpulseValues = 125;
// dlg is one byte: a raw telegram to the interface has at most 255 bits.
constexpr int kMaxRawBitsToInterface = 255;

// The telegram offset te.ofs of direction ek (1..4): 0 when the direction
// carries the station byte (bp.stvh), -1 when it does not. Only an stvh of 0
// means "absent", so a stray value from a file still gives a sane position.
int8_t TelegramOffset(const T_BetriebsPar& bp, int ek);

// The Hamming index (bp.pdm element 2) of direction ek: groups receiver 1,
// sender, receiver 2 for ek 1, 2, 3; any other direction uses the sender's.
int HammingIndex(const T_BetriebsPar& bp, int ek);

// The frame checksum: the sum modulo 256 of bytes 1 (fixed frame, b[0] = 0x10)
// or 4 (otherwise) up to byte lg - 3; bytes outside b are not read.
uint8_t FrameChecksum(std::span<const uint8_t> b, int lg);

// Interface header bytes 4..7: typ, ger, fehl = 0, dlg.
void WriteInterfaceHeader(T_Telegramm& te, uint8_t typ, uint8_t ger, uint8_t dlg);

// Closes the variable frame of te.lg bytes (kept within 6..261): checksum at
// lg - 2, 0x16 at lg - 1, L = lg - 6 in bytes 1 and 2.
void CloseVariableFrame(T_Telegramm& te);

// Zeroes te and starts a variable frame of the channel's sender: stat 40,
// b[0] = b[3] = 0x68, ek = se.snr, ofs by the sender's station byte, ta 3.
void PrepareFrame(const T_ComVar& cv, T_Telegramm& te);

// Completes a telegram frame of which te.lg bytes have been written: decodes
// st, sl, da, tnr; in the interface modes replaces the telegram bytes from
// byte 8 by its bit string with the check bits of the direction's code (Hd 2
// for a short telegram) and writes the interface header; then closes the
// frame. Returns false when te.lg was outside 4..259 and had to be cut.
bool FinishFrame(const T_AllgVar& av, const T_AllgPar& ap, const T_BetriebsPar& bp, T_Telegramm& te);

// Turns a finished short telegram 0x68 02 02 0x68 A1 A2 cs 0x16 into the
// fixed frame 0x10 A1 A2 cs 0x16.
void ToFixedFrame(T_Telegramm& te);

// A short telegram to a station: codeWord = station + 256 x code. The station
// byte holds the station (masked with mskst) and code bit 0 in bit 7, the
// second byte code bits 1..3. In direct mode it becomes the fixed frame.
void ShortTelegram(const T_AllgVar& av, const T_AllgPar& ap, const T_ComVar& cv, uint16_t codeWord,
                   T_Telegramm& te);

// The parameter frame of the line interface: three 16-byte blocks from the
// bp.pdm groups of channel 1 (receiver 1, sender, receiver 2); ta 5, stat 53.
void ParameterFrame(const T_AllgPar& ap, const T_ComVar& cv1, T_Telegramm& te);

// One download block: the first at most 240 of bytes, ger = the low byte of
// the block counter; ta 5, stat 55. Returns the number of bytes taken.
int DownloadBlock(const T_ComVar& cv, uint32_t counter, std::span<const uint8_t> bytes, T_Telegramm& te);

// A raw bit telegram of bits bits from payload (the last byte holding the
// remaining bits in its low bits); stat 51, ta 3. To the interface a frame
// with bit count dlg, in direct mode the bytes alone without any frame.
// Returns false when the bits were cut: to what payload holds, to 255 bits
// for the interface, or to the buffer.
bool RawFrame(const T_AllgPar& ap, const T_ComVar& cv, std::span<const uint8_t> payload, int32_t bits,
              T_Telegramm& te);

// An impulse sequence (in every mode): dlg = n, then n 16-bit values; stat 56,
// ta 6. Returns the number of values taken (at most 125).
int ImpulseFrame(const T_ComVar& cv, std::span<const uint16_t> values, T_Telegramm& te);

}  // namespace vt8
