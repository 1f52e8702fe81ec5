#pragma once
// A file sent to the line interface block by block (modes 0 and 1, channel 1):
// each block waits for the interface's "block accepted" before the next.
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace vt8 {

struct Program;

struct InterfaceDownload {
    std::ifstream file;
    uint32_t counter = 0;  // block counter; its low byte goes with each block
};

// Opens the file and asks channel 1's sender for the first block. False when
// the file cannot be opened or channel 1 talks to no line interface.
bool StartDownload(Program& p, const std::string& path);

// Closes the file; no further block is sent.
void EndDownload(Program& p);

bool DownloadFileOpen(const Program& p);

// Reads the next block (at most `into.size()` bytes). Returns the byte count,
// or -1 when the file could not be read (the block is then tried again).
int ReadDownloadBlock(Program& p, std::span<uint8_t> into);

}  // namespace vt8
