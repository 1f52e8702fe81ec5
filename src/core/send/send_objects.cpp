/*
 * Holds the rules for single send objects: a length code maps to a count of information bytes, a
 * row is empty when it equals EmptySeObj byte for byte, and type defaults come from the catalogue.
 */
#include "core/send/send_defaults.h"
#include "core/send/send_objects.h"

#include <cstring>

#include "core/foundation/telegram_fields.h"

namespace vt8 {

int InfoByteCount(int lg) {
    static constexpr int kCount[8] = {2, 1, 2, 2, 5, 5, 9, 9};
    return kCount[lg & 7];
}

bool IsEmptyRow(const T_SeObj& o) {
    const T_SeObj empty = EmptySeObj();
    return std::memcmp(&o, &empty, sizeof o) == 0;
}

void ApplyTypeDefaults(const TextList& texts, T_SeObj& o, int t) {
    const TypeDefaults d = TypeDefinition(texts, t);
    o.typ = static_cast<int8_t>(t);
    o.da = d.da;
    o.lg = d.lg;
    o.tnr = d.tnr;
    std::memcpy(o.b, d.b, sizeof o.b);
}

}  // namespace vt8
