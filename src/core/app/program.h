#pragma once
// The one object that owns the program's shared records for its whole run.
// Every subsystem gets the records it works on from here; nothing hides in a
// static.
//
// Program is large (each channel's sender holds some 136 KB of emulator
// images): hosts and tests allocate it on the heap, std::make_unique<Program>().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/window_hooks.h"
#include "core/display/element_texts.h"
#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/foundation/host.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/time_base.h"
#include "core/link/interface_download.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"
#include "core/send/send_records.h"

namespace vt8 {

struct Program {
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The host the engine runs in (window, command line or test); set by the
    // host before the engine is driven.
    Host* host = nullptr;

    // Called with every entry the log store has taken, after it is stamped
    // and stored; the command line prints from it, tests watch it.
    std::function<void(const T_Telegramm&)> onLogged;

    // The host's promise to the line that nothing is transmitted (a capture
    // that only listens): the senders stay idle, so neither telegrams nor a
    // line interface's parameters go out, whatever the definitions say.
    bool listenOnly = false;

    // The help manual, named by the catalogue.
    std::string helpFile;

    // Where received blocks go while the programming device (mode 4) or the
    // terminal (mode 3) runs on channel 1; set by those tools.
    std::function<void(const uint8_t* block, size_t count)> onProgDeviceBlock;
    std::function<void(uint8_t byte)> onTerminalByte;

    T_ComVar com1;  // channel 1: directions E1, S1
    T_ComVar com2;  // channel 2: directions E2, S2

    T_AllgVar av;
    T_AllgPar ap{};
    T_Einst einst = BuiltInSettings(1);  // settings; start-up sets the language
    T_TeleAusgabe ta;  // the shared formatting state
    TimeBase timeBase;  // the millisecond time of day
    T_TxtVar txt;       // element texts

    T_RiZaehler zaehler[4];  // per direction number 1..4, see Counter()
    LogStore log;            // the log file and the online buffer
    LogReader reader;        // the log view's place in the log

    T_SeTeBlock seTe{};  // send telegrams, slots 1..12
    T_SeLiBlock seLi{};  // send lists, slots 1..12

    WindowHooks window;               // what the logic asks of the main window
    std::vector<std::string> recent;  // recently used files, most recent first, at most 6
    InterfaceDownload download;       // a file going to the line interface

    // Channel n (1 or 2); nullptr for any other n.
    T_PComVar Channel(int n);
    // The channel of a channel selector as stored in send definitions:
    // 1, 2 give channel 1; 3, 4 channel 2; nullptr for any other value
    // (a selector read from a file may hold anything).
    T_PComVar ChannelBySelector(int sel);
    // The counters of direction number ek (1..4); nullptr for any other value.
    T_RiZaehler* Counter(int ek);
};

// Channel record 2 = channel record 1, with its own direction numbers
// (receiver 3, sender 4), first station number 2 and its own port binding.
void CopyChannel1To2(const T_ComVar& c1, T_ComVar& c2);

}  // namespace vt8
