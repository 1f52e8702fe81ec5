#pragma once
// The receiver that cuts a channel's byte stream into frames: variable frames
// 0x68 L L 0x68 ... 0x16, fixed frames 0x10 A1 A2 CS 0x16, and runs of bytes
// outside any frame.
#include <cstddef>
#include <cstdint>

namespace vt8 {

struct Program;
struct T_ComVar;

// Largest block one read hands over.
inline constexpr size_t kReceiveBlockSize = 269;
// A run of bytes without a start byte is closed as a frame after this many.
inline constexpr uint16_t kUnsyncedRun = 36;
// In mode 0 the line interface starts with up to this many bytes before its
// first frame.
inline constexpr uint16_t kUnsyncedRunMode0 = 269;

// Consumes one received block. c.em.anz and c.em.fehl are set by the caller.
void ReceiveBlock(Program& p, T_ComVar& c, const uint8_t* block, size_t count);

// Closes the frame being assembled as it stands and hands it to acceptance.
void CompleteFrame(Program& p, T_ComVar& c);

// A frame is in progress and its deadline em.toc has passed at counter `now`.
bool FrameTimedOut(const T_ComVar& c, uint32_t now);

}  // namespace vt8
