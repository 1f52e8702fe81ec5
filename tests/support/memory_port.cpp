/*
 * Keeps the scripted input in one byte queue and the line errors in a second queue. Each error's
 * `at` is the number of input bytes ahead of it. read hands out bytes along with the errors due
 * with them, then shifts the offsets of the errors still waiting. Writes are recorded and, when
 * there is a peer, go straight into its input.
 */
#include "support/memory_port.h"

#include <algorithm>

namespace vt8::test {

void MemoryPort::receive(const std::vector<uint8_t>& bytes, uint8_t lineErrors) {
    // The error is placed before its bytes are appended, so it points at the first of them. With 3
    // bytes already waiting, `at` is 3.
    if (lineErrors != 0) errors_.push_back({input_.size(), lineErrors, !bytes.empty()});
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

void MemoryPort::loseDevice() { gone_ = true; }
void MemoryPort::restoreDevice() { gone_ = false; }

bool MemoryPort::open(int comNumber, const LineSettings& s, std::string& error) {
    if (!exists(comNumber) || refuseOpen) {
        error = "COM " + std::to_string(comNumber) + ": No such device";
        return false;
    }
    open_ = true;
    openedAs = comNumber;
    settings = s;
    ++openCount;
    return true;
}

bool MemoryPort::changeSettings(const LineSettings& s) {
    settings = s;
    return open_;
}

PortReadResult MemoryPort::read(uint8_t* buffer, size_t max) {
    PortReadResult r;
    if (!open_) return r;
    if (gone_) {
        r.lost = true;
        return r;
    }
    r.count = std::min(max, input_.size());
    std::copy_n(input_.begin(), r.count, buffer);
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(r.count));
    // Errors of bytes taken now (or of no bytes at all) come with this read.
    while (!errors_.empty() && (errors_.front().withBytes ? errors_.front().at < r.count
                                                            : errors_.front().at <= r.count)) {
        // Errors due in the same read are OR-ed into a single report.
        r.lineErrors |= errors_.front().errors;
        errors_.pop_front();
    }
    // With `at` 3 and bytes, a read of 2 leaves it at 1, and the next read of any count takes it.
    // An error with no bytes at `at` 2 comes with a read of 2.
    for (Pending& e : errors_) e.at -= r.count;
    if (r.count > 0) readSizes.push_back(r.count);
    return r;
}

size_t MemoryPort::write(const uint8_t* data, size_t count) {
    written.insert(written.end(), data, data + count);
    // The peer gets the bytes with no line errors.
    if (peer) peer->receive(std::vector<uint8_t>(data, data + count));
    return count;
}

}  // namespace vt8::test
