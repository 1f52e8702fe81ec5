#pragma once
// A colour pair. German field names: FarbIndex colour index, fg foreground,
// hg background (Hintergrund), wd both bytes as one word.
#include <cstddef>
#include <cstdint>

namespace vt8 {

#pragma pack(push, 1)
// A colour pair: indices into the program's colour table.
union T_FarbIndex {
    struct {
        uint8_t fg;  // foreground colour index
        uint8_t hg;  // background colour index
    };
    uint16_t wd;  // both bytes as one word
};
#pragma pack(pop)

static_assert(sizeof(T_FarbIndex) == 2);

}  // namespace vt8
