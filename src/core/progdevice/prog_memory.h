#pragma once
// Reading and writing a station's parameter memory through its programming
// interface, the "IB"/"IA" commands around a write, and programming the
// station with the memory image.
#include <cstdint>

namespace vt8 {

struct Program;
struct ProgDevice;
struct FwpImage;

// Operations of the transfer report.
inline constexpr int kTransferRead = 12;
inline constexpr int kTransferWrite = 13;
// Transfer status: complete, written data came back changed, too few bytes.
inline constexpr int kTransferComplete = 0;
inline constexpr int kTransferMismatch = 3;
inline constexpr int kTransferShort = 4;

// The most one write (and one chunk of a compare) moves.
inline constexpr uint16_t kMaxWriteLength = 4096;

void OperationTitle(Program& p, ProgDevice& d, int k);
void TransferReport(Program& p, ProgDevice& d, int operation, uint32_t count, int status);

// These run one operation to its end on the host's clock (the step form,
// for a window, is in prog_job.h).
// Reads into the image, which then holds what was received; a failed read
// leaves the image as it was. False when any step failed (logged, error
// flag set).
bool ReadImage(Program& p, ProgDevice& d, uint16_t start, uint16_t length);
// Writes the image into the station, comparing every byte's echo.
bool WriteMemory(Program& p, ProgDevice& d);
// "IB\r" (k = 3) or "IA\r" (k = 4) and the station's reply.
bool StationCommand(Program& p, ProgDevice& d, int k);

// What the station expects changed in an image before it is written: the
// first byte of an image at 0xE000 is cleared; an image over 0xE809..0xEFF9
// whose byte 0xEFF9 has bit 3 clear gets byte 0xE809 cleared.
void AdjustImageForStation(FwpImage& image);

// Asks first; then "IB", the adjusted image written, "IA".
void ProgramStation(Program& p, ProgDevice& d);

}  // namespace vt8
