#pragma once
// A choice of port, line settings, emulator function and stations for one
// channel, and of protocol mode and traffic type for both, written into the
// records the way the emulator and port dialog writes them on OK. Hosts that
// take these choices elsewhere (the command line) use the same rule.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/program.h"

namespace vt8 {

// Fields left empty keep their stored value.
struct LineChoice {
    std::optional<int32_t> port;      // cnr: 0 = no port, else 1..kMaxComNumber
    std::optional<int32_t> baud;      // bit/s, one of the baud list
    std::optional<int32_t> parity;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::optional<int32_t> dataBits;  // 5..8
    std::optional<int32_t> stopBits;  // 1..2
    std::optional<int32_t> function;  // fkt: 0 off, 1 central station, 2 outstation
    std::optional<std::string> stations;  // station numbers as the dialog's field takes them
    std::optional<int32_t> hd;            // Hamming distance 2, 4 or 6 of the check bits (modes 0, 1)
    std::optional<bool> stationByte;      // telegrams carry the station byte
};

struct ModeChoice {
    std::optional<int32_t> prot;  // protocol mode 0..2
    std::optional<int32_t> vka;   // traffic type: 0 spontaneous, 1 polling
};

// What was refused; nothing is written then.
enum class ChoiceError {
    None, Port, PortTaken, Baud, Parity, DataBits, StopBits, Function, Stations, Hd, Mode, Traffic
};

// The baud rate list entry `index` (catalogue texts 657 and following, their
// count in text 656); 0 when the index names no entry.
int32_t BaudFromList(const TextList& txt, int32_t index);
// The bit rates of the baud list (catalogue texts 657 and following), in order.
std::vector<int32_t> BaudList(const TextList& txt);
// The list index of a bit rate; -1 when the list lacks it.
int32_t BaudIndex(const TextList& txt, int32_t baud);

// Checks the whole choice, then writes it into the channel's T_BetriebsPar
// (BaudI and baud together, the station list followed by the global station,
// Hd and station byte for every direction of the channel) and initialises
// the channel. The other channel's port cannot be chosen.
ChoiceError ApplyLineChoice(Program& p, T_ComVar& c, const LineChoice& choice);

// Checks, then writes protocol mode and traffic type into T_AllgPar and
// initialises both channels (in the interface modes channel 2 loses its port).
ChoiceError ApplyModeChoice(Program& p, const ModeChoice& choice);

}  // namespace vt8
