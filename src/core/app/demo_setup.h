#pragma once
// The demo's link: channel 1 a central station, channel 2 an outstation, in
// direct mode, and send definitions that keep telegrams of several types
// flowing between them. Any host (the command line's `demo`, the window) sets
// it up the same way and then opens the ports and starts the definitions below.
#include "core/app/program.h"

namespace vt8 {

// Telegram slots and the list slot a host starts once the ports are open; the
// others are started by triggers (reception, the clock).
inline constexpr int kDemoStartTelegrams[] = {1, 2, 3};
inline constexpr int kDemoStartList = 1;

// Direct mode, spontaneous traffic, both channels' parameters, the demo's
// send telegrams and list (all other slots stopped), and an element text
// table that names each demo telegram by its type. Needs the catalogue
// loaded: the definitions take their types' defaults from it.
void SetUpDemo(Program& p);

}  // namespace vt8
