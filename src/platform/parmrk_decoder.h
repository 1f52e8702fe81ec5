#pragma once
// Undoes the marking a tty in PARMRK mode puts into the received data:
//   \377 \377     a data byte 0xFF
//   \377 \0 x     data byte x received with a parity or framing error
//   \377 \0 \0    a break
// A mark cut off at the end of one read is kept and completed by the next.
#include <cstddef>
#include <cstdint>

namespace vt8::platform {

class ParmrkDecoder {
public:
    struct Result {
        size_t count = 0;        // data bytes written to out
        bool byteError = false;  // at least one byte came with a parity or framing error
        bool lineBreak = false;  // at least one break
    };

    // Decodes n bytes from in into out. Never writes more than n bytes, and
    // out may be the same buffer as in (decoding in place).
    Result decode(const uint8_t* in, size_t n, uint8_t* out);

    // Forgets a half-received mark (a fresh start after opening a port).
    void reset() { state_ = State::Data; }
    bool inMark() const { return state_ != State::Data; }

private:
    enum class State : uint8_t { Data, Escape, Marked };
    State state_ = State::Data;
};

}  // namespace vt8::platform
