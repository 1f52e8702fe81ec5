#pragma once
// The 2000-byte header that begins the log file and the send definition file:
// file tag, size fields, the general parameters and both channels' operating
// parameters. The settings file carries the same tag.
#include <cstdint>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"

namespace vt8 {

constexpr uint32_t kFileTag = 0x56080008;

constexpr uint32_t kHdrTagOfs = 0;
constexpr uint32_t kHdrSizeOfs = 4;
constexpr uint32_t kHdrAllgParOfs = 16;
constexpr uint32_t kHdrBetriebsPar1Ofs = 1016;
constexpr uint32_t kHdrBetriebsPar2Ofs = 1308;
constexpr uint32_t kHdrSize = 2000;

static_assert(kHdrAllgParOfs + sizeof(T_AllgPar) + 516 == kHdrBetriebsPar1Ofs);
static_assert(kHdrBetriebsPar1Ofs + sizeof(T_BetriebsPar) == kHdrBetriebsPar2Ofs);
static_assert(kHdrBetriebsPar2Ofs + sizeof(T_BetriebsPar) + 400 == kHdrSize);

}  // namespace vt8
