#pragma once
// Status codes (T_Telegramm.stat) and entry kinds (T_Telegramm.ta), shared by
// the link engine, the log and the display. Status 40 is a sound telegram, lower values are defects,
// higher values events; the display text of status s is catalogue text 432 + s.
#include <cstdint>

namespace vt8 {

inline constexpr uint8_t kStatLineError = 1;        // line error outside a frame
inline constexpr uint8_t kStatNoStartByte = 5;      // bytes without a start byte
inline constexpr uint8_t kStatStartBytes = 6;       // second start byte differs
inline constexpr uint8_t kStatLengthBytes = 7;      // the two length bytes differ
inline constexpr uint8_t kStatFrameLength = 8;      // length does not match
inline constexpr uint8_t kStatEndByte = 10;         // end byte 0x16 missing
inline constexpr uint8_t kStatInterfaceBits = 12;   // the interface's own bit-count error
inline constexpr uint8_t kStatSequence = 20;
inline constexpr uint8_t kStatNotSent = 21;         // sent frame that did not go to the port
inline constexpr uint8_t kStatCommandSequence = 22;
inline constexpr uint8_t kStatLineErrorInFrame = 24;
inline constexpr uint8_t kStatBitCountInterface = 25;
inline constexpr uint8_t kStatBitCount = 26;        // bit count (interface) or byte count (direct)
inline constexpr uint8_t kStatCheckBits = 27;       // check bits, or fixed frame checksum
inline constexpr uint8_t kStatChecksum = 28;        // variable frame checksum
inline constexpr uint8_t kStatNoInterfaceAnswer = 34;  // line state: the interface did not answer
inline constexpr uint8_t kStatCyclicAnswerMissing = 35;  // line state: no answer to the link check
inline constexpr uint8_t kStatRepetition = 37;      // an outstation's repeated copy
inline constexpr uint8_t kStatDataKind = 29;
inline constexpr uint8_t kStatGlobalStation = 30;
inline constexpr uint8_t kStatStation = 31;
inline constexpr uint8_t kStatShortCode = 32;
inline constexpr uint8_t kStatSound = 40;
inline constexpr uint8_t kStatStationPolling = 42;
inline constexpr uint8_t kStatModemChange = 43;
inline constexpr uint8_t kStatRepeatRequest = 44;
inline constexpr uint8_t kStatRefusedCyclic = 46;
inline constexpr uint8_t kStatPortOpened = 48;
inline constexpr uint8_t kStatPortClosed = 49;
inline constexpr uint8_t kStatRtsChange = 50;
inline constexpr uint8_t kStatRawTelegram = 51;
inline constexpr uint8_t kStatFileBlockAccepted = 52;
inline constexpr uint8_t kStatParametersAccepted = 53;
inline constexpr uint8_t kStatText = 54;
inline constexpr uint8_t kStatDownload = 55;
inline constexpr uint8_t kStatImpulses = 56;

// Entry kinds.
inline constexpr uint8_t kTaOutsideFrame = 0;
inline constexpr uint8_t kTaLineState = 2;
inline constexpr uint8_t kTaTelegram = 3;
inline constexpr uint8_t kTaMessage = 4;     // entry without data lines
inline constexpr uint8_t kTaInterface = 5;   // other interface frame
inline constexpr uint8_t kTaImpulses = 6;

}  // namespace vt8
