#pragma once
// The two serial channels: opening and closing a channel's port with the line
// settings of the protocol mode, the channel's initialisation, going online
// and offline with both, the list of ports that exist, and the per-tick step.
#include <cstdint>
#include <string>

#include "core/foundation/channel_records.h"

namespace vt8 {

struct Program;

inline constexpr int kMaxComNumber = 256;

// 1 for channel record com1, 2 for com2.
int ChannelNumber(const Program& p, const T_ComVar& c);

// The channel's line baud rate; a record without one (0 from a file or not
// yet chosen) runs at 9600, so that no time-out is computed from zero.
int32_t LineBaud(const T_BetriebsPar& bp);

// Whether direction ek (1..4) carries the station byte (the telegram's ofs
// that follows from it is TelegramOffset of the frame builder).
bool StationByteIn(const T_BetriebsPar& bp, int ek);

// Resets the receiver and sender state from bp; in the interface modes
// channel 2 loses its port number.
void InitChannel(Program& p, T_ComVar& c);

// Opens the port when the channel has a number and is closed. A port that
// cannot be opened shows catalogue text 1208 and the channel loses its number.
void OpenChannel(Program& p, T_ComVar& c);
void CloseChannel(Program& p, T_ComVar& c);
// The opening itself: rest state of RTS/DTR, initialisation, the port, the
// port-opened entry. False, with the port's reason in error, when it failed;
// tells nobody.
bool OpenPort(Program& p, T_ComVar& c, std::string& error);

// Going online: false when the program must stay offline (no channel has a
// port number, text 1137 is shown; or none kept one after opening).
bool OpenAllChannels(Program& p);
void CloseAllChannels(Program& p);

// Fills av.ComNr / av.AnzCom with the port numbers that exist, ascending.
void EnumeratePorts(Program& p);

// Once per tick and channel: LEDs, frame time-out, modem lines, a lost port,
// one send engine step.
void ChannelTick(Program& p, T_ComVar& c);

// The engine message posted for a channel (wParam 1 or 2).
void RunEngineMessage(Program& p, intptr_t channel);

}  // namespace vt8
