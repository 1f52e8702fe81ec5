#include "platform/parmrk_decoder.h"

namespace vt8::platform {

ParmrkDecoder::Result ParmrkDecoder::decode(const uint8_t* in, size_t n, uint8_t* out) {
    Result r;
    // Every byte written completes a sequence that ends with the byte just read,
    // so the write position never passes the read position.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = in[i];
        switch (state_) {
            case State::Data:
                if (b == 0xFF)
                    state_ = State::Escape;
                else
                    out[r.count++] = b;
                break;
            case State::Escape:
                if (b == 0xFF) {
                    out[r.count++] = 0xFF;
                    state_ = State::Data;
                } else if (b == 0x00) {
                    state_ = State::Marked;
                } else {
                    // The kernel never sends this; it happens only when bytes
                    // arrived before marking was switched on. Keep the byte and
                    // flag it: the lone 0xFF before it cannot be placed for sure.
                    out[r.count++] = b;
                    r.byteError = true;
                    state_ = State::Data;
                }
                break;
            case State::Marked:
                if (b == 0x00) {
                    r.lineBreak = true;
                } else {
                    out[r.count++] = b;
                    r.byteError = true;
                }
                state_ = State::Data;
                break;
        }
    }
    return r;
}

}  // namespace vt8::platform
