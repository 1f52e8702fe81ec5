/*
 * ScriptedPort hands queued blocks out from the front, StationPort asks the station simulation for
 * bytes only when a read finds nothing buffered and passes each written byte to it at once,
 * InputReader takes the fuzz input from the front, and the scratch functions put files in one
 * temporary directory per process. StationPort stamps what it passes to the simulation with the
 * host's millisecond counter.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vt8::fuzz {

void ScriptedPort::push(std::vector<uint8_t> bytes, uint8_t lineErrors) {
    blocks_.push_back({std::move(bytes), lineErrors});
}

// A read takes at most max bytes of the front block, and the block's line errors go with the first
// read only: a 100-byte block read 64 at a time gives 64 bytes with the errors, then 36 without. A
// block with no bytes yields its errors with count 0 and is dropped.
PortReadResult ScriptedPort::read(uint8_t* buffer, size_t max) {
    PortReadResult r;
    if (blocks_.empty()) return r;
    Block& b = blocks_.front();
    r.count = std::min(max, b.bytes.size());
    if (r.count > 0) std::memcpy(buffer, b.bytes.data(), r.count);
    r.lineErrors = b.lineErrors;
    b.bytes.erase(b.bytes.begin(), b.bytes.begin() + static_cast<std::ptrdiff_t>(r.count));
    b.lineErrors = 0;
    if (b.bytes.empty()) blocks_.pop_front();
    return r;
}

// Keeps asking the simulation while nothing is buffered, so an action that brings no bytes leads
// to another call; only None ends the wait and leaves the read empty.
PortReadResult StationPort::read(uint8_t* buffer, size_t max) {
    while (inbox_.empty()) {
        const SimAction a = SimNextAction(sim_, host_.msCounter());
        if (a.kind == SimAction::None) break;
        inbox_.insert(inbox_.end(), a.bytes.begin(), a.bytes.end());
    }
    PortReadResult r;
    for (; r.count < max && !inbox_.empty(); ++r.count) {
        buffer[r.count] = inbox_.front();
        inbox_.pop_front();
    }
    if (r.count > 0) delivered.emplace_back(buffer, buffer + r.count);
    return r;
}

size_t StationPort::write(const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) SimReceive(sim_, data[i], host_.msCounter());
    return count;
}

uint8_t InputReader::byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
}

// The low byte is read in its own statement because the order in which the operands of | are
// evaluated is unspecified.
uint16_t InputReader::word() {
    const uint8_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
}

std::string_view InputReader::bytes(size_t n) {
    const std::string_view taken = rest_.substr(0, n);
    rest_.remove_prefix(taken.size());
    return taken;
}

// Without a 0 byte it takes all that is left.
std::string_view InputReader::untilZero() {
    const size_t end = rest_.find('\0');
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end == rest_.npos ? rest_.size() : end + 1);
    return taken;
}

std::string_view InputReader::rest() { return bytes(rest_.size()); }

namespace {

// Made on first use and removed with everything in it when the process ends; if it cannot be made
// the run aborts.
struct ScratchDir {
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vt8fuzzXXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

std::string ScratchPath(const std::string& name) {
    static ScratchDir dir;
    return (dir.path / name).string();
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write aborts, so no target reads a short file.
    if (!out) std::abort();
    return path;
}

}  // namespace vt8::fuzz
